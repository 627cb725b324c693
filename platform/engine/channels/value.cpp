/*
 * Implements the insertion-ordered map and value equality, plus the short kind names used in
 * failure texts. Map keeps its entries in a vector searched linearly, so find, set and erase take
 * time proportional to its size, and keys stay in the order they were first set.
 */
#include "platform/engine/channels/value.h"

#include <algorithm>
#include <bit>

namespace jw::channels {

Map::Map(std::initializer_list<Entry> entries) {
  // Going through set, a repeated key keeps its first place and its last value:
  // {{"a",1},{"b",2},{"a",3}} gives a=3 then b.
  for (const auto& entry : entries) {
    set(entry.first, entry.second);
  }
}

const Value* Map::find(std::string_view key) const {
  const auto found = std::find_if(entries_.begin(), entries_.end(),
                                  [&](const Entry& e) { return e.first == key; });
  return found == entries_.end() ? nullptr : &found->second;
}

Value* Map::find(std::string_view key) {
  // Reuses the const search. The cast only removes the const added for that call on an object that
  // is itself non-const.
  return const_cast<Value*>(static_cast<const Map*>(this)->find(key));
}

void Map::set(std::string key, Value value) {
  if (Value* present = find(key)) {
    *present = std::move(value);
    return;
  }
  entries_.emplace_back(std::move(key), std::move(value));
}

void Map::append(std::string key, Value value) {
  entries_.emplace_back(std::move(key), std::move(value));
}

bool Map::erase(std::string_view key) {
  const auto found = std::find_if(entries_.begin(), entries_.end(),
                                  [&](const Entry& e) { return e.first == key; });
  if (found == entries_.end()) {
    return false;
  }
  entries_.erase(found);
  return true;
}

bool Map::operator==(const Map& other) const {
  // Order counts: a map of a then b differs from one of b then a.
  return entries_ == other.entries_;
}

bool Value::operator==(const Value& other) const {
  if (isDouble() && other.isDouble()) {
    // Doubles compare by bit pattern, so 0.0 and -0.0 differ.
    return std::bit_cast<std::uint64_t>(asDouble()) ==
           std::bit_cast<std::uint64_t>(other.asDouble());
  }
  return storage_ == other.storage_;
}

std::string_view kindName(Value::Kind kind) {
  switch (kind) {
    case Value::Kind::null:
      return "null";
    case Value::Kind::boolean:
      return "flag";
    case Value::Kind::integer:
      return "integer";
    case Value::Kind::real:
      return "number";
    case Value::Kind::text:
      return "text";
    case Value::Kind::bytes:
      return "bytes";
    case Value::Kind::list:
      return "list";
    case Value::Kind::map:
      return "map";
    case Value::Kind::timestamp:
      return "timestamp";
    case Value::Kind::serverTimestamp:
      return "server timestamp";
  }
  // Reached only for a Kind value outside the enumerators.
  return "unknown";
}

}  // namespace jw::channels
