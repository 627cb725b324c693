#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace jotwell {

// The order of the notes list; pinned notes come first under each. Stored by its name.
enum class SortOrder : std::uint8_t {
  updatedDesc,  // most recently updated first
  createdDesc,  // most recently created first
  titleAsc,     // title A to Z, ignoring case
};

// "updatedDesc", "createdDesc" or "titleAsc".
std::string_view sortOrderName(SortOrder order);
// The order whose name equals `name` exactly; updatedDesc for any other text and for none.
SortOrder sortOrderFromName(const std::optional<std::string>& name);

}  // namespace jotwell
