#pragma once

#include <compare>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace jw::channels {

// An instant as the cloud database stores it: whole seconds since the Unix epoch and the
// nanoseconds within that second (0 to 999,999,999).
struct Timestamp {
  std::int64_t seconds = 0;
  std::int32_t nanoseconds = 0;
  auto operator<=>(const Timestamp&) const = default;
};

// The placeholder a writer puts where the server is to fill in its own time.
struct ServerTimestamp {
  auto operator<=>(const ServerTimestamp&) const = default;
};

using Bytes = std::vector<std::uint8_t>;

class Value;
using List = std::vector<Value>;

// A text-keyed map that keeps its keys in insertion order: documents are written and read with
// their keys in a fixed order.
class Map {
 public:
  using Entry = std::pair<std::string, Value>;
  using const_iterator = std::vector<Entry>::const_iterator;
  using iterator = std::vector<Entry>::iterator;

  Map() = default;
  Map(std::initializer_list<Entry> entries);

  // The value under `key`, or nullptr when absent.
  const Value* find(std::string_view key) const;
  Value* find(std::string_view key);
  bool contains(std::string_view key) const { return find(key) != nullptr; }
  // A present key keeps its place; a new key goes last.
  void set(std::string key, Value value);
  // For a key known to be absent (a decoder that checked it): goes last without a search.
  void append(std::string key, Value value);
  void reserve(std::size_t entries) { entries_.reserve(entries); }
  bool erase(std::string_view key);

  std::size_t size() const noexcept { return entries_.size(); }
  bool empty() const noexcept { return entries_.empty(); }
  const_iterator begin() const noexcept { return entries_.begin(); }
  const_iterator end() const noexcept { return entries_.end(); }
  iterator begin() noexcept { return entries_.begin(); }
  iterator end() noexcept { return entries_.end(); }

  // Equal when they hold the same entries in the same order.
  bool operator==(const Map& other) const;

 private:
  std::vector<Entry> entries_;
};

// One value of the standard message codec, and of a cloud document's fields.
class Value {
 public:
  // In this order: the kinds' indexes are part of the API (see kind()).
  using Storage = std::variant<std::nullptr_t, bool, std::int64_t, double, std::string, Bytes, List,
                               Map, Timestamp, ServerTimestamp>;
  enum class Kind {
    null,
    boolean,
    integer,
    real,
    text,
    bytes,
    list,
    map,
    timestamp,
    serverTimestamp
  };

  Value() : storage_(nullptr) {}
  Value(std::nullptr_t) : storage_(nullptr) {}
  Value(bool v) : storage_(v) {}
  Value(int v) : storage_(static_cast<std::int64_t>(v)) {}
  Value(std::int64_t v) : storage_(v) {}
  Value(double v) : storage_(v) {}
  Value(const char* v) : storage_(std::string(v)) {}
  Value(std::string v) : storage_(std::move(v)) {}
  Value(std::string_view v) : storage_(std::string(v)) {}
  Value(Bytes v) : storage_(std::move(v)) {}
  Value(List v) : storage_(std::move(v)) {}
  Value(Map v) : storage_(std::move(v)) {}
  Value(Timestamp v) : storage_(v) {}
  Value(ServerTimestamp v) : storage_(v) {}

  Kind kind() const noexcept { return static_cast<Kind>(storage_.index()); }
  bool isNull() const noexcept { return kind() == Kind::null; }
  bool isBool() const noexcept { return kind() == Kind::boolean; }
  bool isInt() const noexcept { return kind() == Kind::integer; }
  bool isDouble() const noexcept { return kind() == Kind::real; }
  bool isString() const noexcept { return kind() == Kind::text; }
  bool isBytes() const noexcept { return kind() == Kind::bytes; }
  bool isList() const noexcept { return kind() == Kind::list; }
  bool isMap() const noexcept { return kind() == Kind::map; }
  bool isTimestamp() const noexcept { return kind() == Kind::timestamp; }
  bool isServerTimestamp() const noexcept { return kind() == Kind::serverTimestamp; }

  // Accessors throw std::bad_variant_access for another kind.
  bool asBool() const { return std::get<bool>(storage_); }
  std::int64_t asInt() const { return std::get<std::int64_t>(storage_); }
  double asDouble() const { return std::get<double>(storage_); }
  const std::string& asString() const { return std::get<std::string>(storage_); }
  const Bytes& asBytes() const { return std::get<Bytes>(storage_); }
  const List& asList() const { return std::get<List>(storage_); }
  List& asList() { return std::get<List>(storage_); }
  const Map& asMap() const { return std::get<Map>(storage_); }
  Map& asMap() { return std::get<Map>(storage_); }
  Timestamp asTimestamp() const { return std::get<Timestamp>(storage_); }

  const Storage& storage() const noexcept { return storage_; }

  // Exact equality: same kind and same content (1 and 1.0 differ; NaN equals NaN bit-for-bit).
  bool operator==(const Value& other) const;

 private:
  Storage storage_;
};

// A short name of a kind, for failure texts ("text", "timestamp", ...).
std::string_view kindName(Value::Kind kind);

}  // namespace jw::channels
