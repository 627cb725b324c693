#include "platform/cloud/backend/field_merge.h"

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

}  // namespace jw::cloud::backend
