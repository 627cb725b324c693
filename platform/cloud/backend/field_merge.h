#pragma once

#include <cstddef>
#include <string_view>
#include <unordered_map>

#include "platform/engine/channels/value.h"

namespace jw::cloud::backend {

// Where each key of one map stands, so that many lookups in a large map cost constant time
// each. Holds views of the map's keys: valid while the map is neither grown nor destroyed.
class KeyIndex {
 public:
  explicit KeyIndex(const channels::Map& map);
  // The key's position in the map, or npos.
  std::size_t position(std::string_view key) const;
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

 private:
  std::unordered_map<std::string_view, std::size_t> positions_;
};

// Sets every field of `fields` on `target` as Map::set does one by one (a present key keeps its
// place and takes the new value, a new key goes last, in the order of `fields`), in time linear
// in both maps.
void setFields(channels::Map& target, const channels::Map& fields);

}  // namespace jw::cloud::backend
