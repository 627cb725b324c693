#include "platform/cloud/backend/field_merge.h"

#include <vector>

namespace jw::cloud::backend {

KeyIndex::KeyIndex(const channels::Map& map) {
  positions_.reserve(map.size());
  std::size_t at = 0;
  for (const auto& [key, value] : map) {
    positions_.emplace(key, at++);
  }
}

std::size_t KeyIndex::position(std::string_view key) const {
  const auto found = positions_.find(key);
  return found == positions_.end() ? npos : found->second;
}

void setFields(channels::Map& target, const channels::Map& fields) {
  if (target.empty()) {
    target = fields;  // one allocation, where growing entry by entry would move them many times
    return;
  }
  std::vector<const channels::Map::Entry*> added;
  {
    const KeyIndex index(target);
    for (const auto& field : fields) {
      const std::size_t at = index.position(field.first);
      if (at == KeyIndex::npos) {
        added.push_back(&field);
      } else {
        (target.begin() + static_cast<std::ptrdiff_t>(at))->second = field.second;
      }
    }
  }
  // Only now: growing the map moves the keys the index looked at.
  for (const auto* field : added) {
    target.append(field->first, field->second);
  }
}

}  // namespace jw::cloud::backend
