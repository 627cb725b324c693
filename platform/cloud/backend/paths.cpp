/*
 * Checks and takes apart slash-separated paths, and decides whether a path lies below a user's own
 * document. splitPath does the raw split. validSegments adds the checks for empty, "." and ".."
 * segments, which both validate functions run before they test whether the segment count is even
 * or odd. Every failure leaves through invalid, which throws.
 */
#include "platform/cloud/backend/paths.h"

#include "platform/cloud/backend/cloud_error.h"

namespace jw::cloud::backend {
namespace {

[[noreturn]] void invalid(std::string_view path, std::string_view why) {
  throw CloudError("invalid-argument",
                   "Invalid path \"" + std::string(path) + "\": " + std::string(why));
}

std::vector<std::string_view> validSegments(std::string_view path) {
  // This check runs before any counting, so an empty path reports "it is empty" and not a count
  // error.
  if (path.empty()) {
    invalid(path, "it is empty");
  }
  auto segments = splitPath(path);
  for (auto segment : segments) {
    if (segment.empty()) {
      invalid(path, "a segment is empty");
    }
    if (segment == "." || segment == "..") {
      invalid(path, "a segment is \".\" or \"..\"");
    }
  }
  return segments;
}

}  // namespace

// Empty segments are kept so that validation can see them: "a//b" gives "a", "", "b", and "" gives
// one empty segment. The views point into path, which must outlive them.
std::vector<std::string_view> splitPath(std::string_view path) {
  std::vector<std::string_view> segments;
  std::size_t start = 0;
  while (true) {
    const auto slash = path.find('/', start);
    if (slash == std::string_view::npos) {
      segments.push_back(path.substr(start));
      return segments;
    }
    segments.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
}

void validateDocumentPath(std::string_view path) {
  // "users/u1" has 2 segments and is a document; "users/u1/notes" has 3 and is a collection.
  if (validSegments(path).size() % 2 != 0) {
    invalid(path, "a document path needs an even number of segments");
  }
}

void validateCollectionPath(std::string_view path) {
  if (validSegments(path).size() % 2 != 1) {
    invalid(path, "a collection path needs an odd number of segments");
  }
}

std::string_view parentOf(std::string_view documentPath) {
  const auto slash = documentPath.rfind('/');
  // "users/u1/notes/n1" gives "users/u1/notes"; a path with no slash gives an empty view.
  return slash == std::string_view::npos ? std::string_view() : documentPath.substr(0, slash);
}

std::string_view lastSegment(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool isInsideUser(std::string_view path, std::string_view uid) {
  // Without this check, an empty uid would match the empty second segment of "users//x".
  if (uid.empty()) {
    return false;
  }
  const auto segments = splitPath(path);
  // At least three segments are required, so "users/u1" itself is outside and "users/u1/notes" is
  // inside.
  return segments.size() >= 3 && segments[0] == "users" && segments[1] == uid;
}

void requireInsideUser(std::string_view path, std::string_view uid) {
  if (uid.empty()) {
    throw CloudError("permission-denied", "Nobody is signed in");
  }
  if (!isInsideUser(path, uid)) {
    throw CloudError("permission-denied",
                     "Missing or insufficient permissions for \"" + std::string(path) + "\"");
  }
}

}  // namespace jw::cloud::backend
