#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace jw::cloud::backend {

// Path rules shared by the SDK and the backend. Segments are separated by "/"; none may be
// empty, "." or "..". A document path has an even number of segments, a collection path an odd
// one. Failures throw CloudError("invalid-argument").
std::vector<std::string_view> splitPath(std::string_view path);
void validateDocumentPath(std::string_view path);
void validateCollectionPath(std::string_view path);

// The collection that holds a document, and the document's id (its last segment).
std::string_view parentOf(std::string_view documentPath);
std::string_view lastSegment(std::string_view path);

// Whether `path` lies inside `users/<uid>/` (the user's own document itself does not).
bool isInsideUser(std::string_view path, std::string_view uid);
// Throws CloudError("permission-denied") unless isInsideUser; an empty uid (nobody signed in)
// is always refused.
void requireInsideUser(std::string_view path, std::string_view uid);

}  // namespace jw::cloud::backend
