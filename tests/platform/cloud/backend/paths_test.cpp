/*
 * Checks the path validators and the rule that a path must lie inside the signed-in user's own
 * tree.
 */
#include "platform/cloud/backend/paths.h"

#include <gtest/gtest.h>

#include "platform/cloud/backend/cloud_error.h"

namespace jw::cloud::backend {
namespace {

// Maps a validator's success to "ok" and a CloudError to its code. Any other exception escapes and
// fails the test.
std::string codeOf(void (*check)(std::string_view), std::string_view path) {
  try {
    check(path);
    return "ok";
  } catch (const CloudError& error) {
    return error.code();
  }
}

TEST(PathsTest, ValidatesSegmentsAndDepth) {
  struct Case {
    std::string path;
    std::string asDocument;
    std::string asCollection;
  };
  // In these cases a valid document path has four segments and a valid collection path has three.
  // Empty paths, empty segments, a leading or trailing slash, and "." or ".." segments are refused
  // for both.
  const std::vector<Case> cases = {
      {"users/u1/notes/n1", "ok", "invalid-argument"},
      {"users/u1/notes", "invalid-argument", "ok"},
      {"", "invalid-argument", "invalid-argument"},
      {"users//notes/n1", "invalid-argument", "invalid-argument"},
      {"/users/u1/notes/n1", "invalid-argument", "invalid-argument"},
      {"users/u1/notes/n1/", "invalid-argument", "invalid-argument"},
      {"users/u1/../n1", "invalid-argument", "invalid-argument"},
      {"users/u1/./n1", "invalid-argument", "invalid-argument"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(codeOf(validateDocumentPath, c.path), c.asDocument) << c.path;
    EXPECT_EQ(codeOf(validateCollectionPath, c.path), c.asCollection) << c.path;
  }
}

TEST(PathsTest, OnlyTheSignedInUsersTreeIsInside) {
  EXPECT_TRUE(isInsideUser("users/u1/notes/n1", "u1"));
  EXPECT_TRUE(isInsideUser("users/u1/notes", "u1"));
  // The user's own document "users/u1" is outside. Only paths below it count as inside.
  EXPECT_FALSE(isInsideUser("users/u1", "u1"));
  // Matching is by whole segment, so neither "u10" nor "u1x" counts as "u1".
  EXPECT_FALSE(isInsideUser("users/u10/notes/n1", "u1"));
  EXPECT_FALSE(isInsideUser("users/u1x/notes/n1", "u1"));
  EXPECT_FALSE(isInsideUser("other/u1/notes/n1", "u1"));
  // An empty uid matches no path.
  EXPECT_FALSE(isInsideUser("users/u1/notes/n1", ""));
  // requireInsideUser must throw permission-denied. Falling through to ADD_FAILURE means it threw
  // nothing.
  try {
    requireInsideUser("users/u2/notes/n1", "u1");
    ADD_FAILURE() << "no failure";
  } catch (const CloudError& error) {
    EXPECT_EQ(error.code(), "permission-denied");
  }
}

}  // namespace
}  // namespace jw::cloud::backend
