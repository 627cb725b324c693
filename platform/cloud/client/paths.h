#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace jw::cloud {

// Splits a slash-separated path into its segments. Throws CloudException("invalid-argument") for
// an empty path or a segment that is empty, "." or "..".
std::vector<std::string_view> pathSegments(std::string_view path);

// Throws CloudException("invalid-argument") unless `id` is one valid segment.
void validateSegment(std::string_view id);

}  // namespace jw::cloud
