/*
 * The returned view points into the map, so it lives only as long as this VersionInfo; a missing
 * name gives an empty view.
 */
#include "platform/os/version_info.h"

namespace jw::os {

std::string_view VersionInfo::string(std::string_view name) const {
  const auto found = strings.find(name);
  return found == strings.end() ? std::string_view() : std::string_view(found->second);
}

}  // namespace jw::os
