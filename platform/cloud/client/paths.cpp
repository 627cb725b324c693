/*
 * Splits and checks slash-separated paths. Both public functions send each segment through
 * checkSegment, which throws CloudException("invalid-argument") naming the whole path.
 */
#include "platform/cloud/client/paths.h"

#include "platform/cloud/client/cloud_exception.h"

namespace jw::cloud {

namespace {

[[noreturn]] void invalid(std::string_view path, const char* why) {
  throw CloudException("invalid-argument", "Invalid path \"" + std::string(path) + "\": " + why);
}

void checkSegment(std::string_view path, std::string_view segment) {
  if (segment.empty()) {
    invalid(path, "a segment is empty");
  }
  if (segment == "." || segment == "..") {
    invalid(path, "a segment is \".\" or \"..\"");
  }
}

}  // namespace

// Each segment runs from start to the next slash; with no slash left, substr takes the rest. "a/b"
// yields "a" then "b", while "" and "a/" fail on an empty segment. The views point into path,
// which must outlive them.
std::vector<std::string_view> pathSegments(std::string_view path) {
  std::vector<std::string_view> segments;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = path.find('/', start);
    const std::string_view segment = path.substr(start, slash - start);
    checkSegment(path, segment);
    segments.push_back(segment);
    if (slash == std::string_view::npos) {
      return segments;
    }
    start = slash + 1;
  }
}

void validateSegment(std::string_view id) {
  // Checked before checkSegment, so "a/b" is rejected as holding a slash rather than being split.
  if (id.find('/') != std::string_view::npos) {
    invalid(id, "an id holds \"/\"");
  }
  checkSegment(id, id);
}

}  // namespace jw::cloud
