/*
 * Checks the rules the client enforces on its own: valid paths and ids, generated ids, one order
 * and one filter per query, exception text, refusing work before the app is initialized, and the
 * minimum cache size. codeOf reduces each action to a CloudException code or to "no failure".
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/async/run_loop.h"
#include "platform/cloud/client/cloud_app.h"
#include "platform/cloud/client/cloud_database.h"
#include "platform/cloud/client/cloud_exception.h"

namespace jw::cloud {
namespace {

// Only CloudException, which AuthException is expected to extend, is turned into a code. Any other
// exception escapes.
std::string codeOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const CloudException& error) {
    return error.code();
  }
  return "no failure";
}

TEST(ClientRules, ReferencesRefuseInvalidPaths) {
  auto& db = CloudDatabase::instance();
  // A collection path needs an odd number of valid segments, so the two-segment "users/u" is
  // refused along with the malformed paths.
  const char* invalidCollections[] = {"",        "/users", "users/",         "users//notes",
                                      "users/u", ".",      "users/../notes", "users/u/./x"};
  for (const char* path : invalidCollections) {
    EXPECT_EQ(codeOf([&] { db.collection(path); }), "invalid-argument") << path;
  }
  // A document path needs an even number of segments, so the one-segment "users" and the
  // three-segment "users/u/notes" are refused.
  const char* invalidDocuments[] = {"users", "users/u/notes", "users/", "users/..", "a//b"};
  for (const char* path : invalidDocuments) {
    EXPECT_EQ(codeOf([&] { db.doc(path); }), "invalid-argument") << path;
  }
  const auto notes = db.collection("users/u/notes");
  // A document id must be a single non-empty segment that is not "." or "..".
  for (const char* id : {"", "a/b", ".", ".."}) {
    EXPECT_EQ(codeOf([&] { notes.doc(id); }), "invalid-argument") << id;
  }

  const auto note = notes.doc("n1");
  EXPECT_EQ(note.path(), "users/u/notes/n1");
  EXPECT_EQ(note.id(), "n1");
  EXPECT_EQ(notes.id(), "notes");
  // id() is the last segment of the path, for documents and collections alike.
  EXPECT_EQ(db.doc("users/u").id(), "u");
}

TEST(ClientRules, GeneratedIdsAreTwentyLettersAndDigits) {
  const auto items = CloudDatabase::instance().collection("users/u/todoItems");
  std::set<std::string> seen;
  std::set<char> characters;
  // 200 ids give 4000 characters. The bar is more than 55 distinct characters, not all 62, so a
  // rare miss does not fail the test.
  for (int i = 0; i < 200; ++i) {
    const std::string id = items.doc().id();
    ASSERT_EQ(id.size(), 20u);
    for (const char c : id) {
      ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << id;
      characters.insert(c);
    }
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 200u);
  EXPECT_GT(characters.size(), 55u) << "all 62 characters should turn up";
}

TEST(ClientRules, QueriesTakeOneOrderAndOneFilterWithoutPlaceholders) {
  const auto notes = CloudDatabase::instance().collection("users/u/notes");
  // A second orderBy and a second where are each refused. One of each, in either order, is
  // allowed.
  EXPECT_EQ(codeOf([&] { notes.orderBy("a").orderBy("b"); }), "invalid-argument");
  EXPECT_EQ(codeOf([&] { notes.where("a", 1).where("b", 2); }), "invalid-argument");
  EXPECT_EQ(codeOf([&] { notes.orderBy(""); }), "invalid-argument");
  // The server-timestamp placeholder cannot be used as a filter value.
  EXPECT_EQ(codeOf([&] { notes.where("t", serverTimestamp()); }), "invalid-argument");
  EXPECT_EQ(codeOf([&] { notes.where("a", 1).orderBy("b"); }), "no failure");
}

TEST(ClientRules, ExceptionsShowTheirDomainCodeAndMessage) {
  EXPECT_STREQ(CloudException("not-found", "No document").what(), "[cloud/not-found] No document");
  EXPECT_STREQ(AuthException("invalid-email", "Bad e-mail").what(),
               "[auth/invalid-email] Bad e-mail");
}

TEST(ClientRules, NothingWorksBeforeTheAppIsInitialized) {
  async::RunLoop loop;
  CloudApp::reset();
  // Without an initialized app the write fails at once: isDone holds without running the loop, and
  // value() throws failed-precondition.
  auto write = CloudDatabase::instance().doc("users/u/notes/n").set(Map{{"a", 1}});
  write.onComplete([](const async::Future<void>&) {});
  ASSERT_TRUE(write.isDone());
  EXPECT_EQ(codeOf([&] { write.value(); }), "failed-precondition");

  // Empty options also fail with failed-precondition once the loop is idle, and they leave the app
  // uninitialized.
  auto initialize = CloudApp::initializeApp({});
  initialize.onComplete([](const async::Future<void>&) {});
  loop.runUntilIdle();
  ASSERT_TRUE(initialize.isDone()) << "no messenger: nothing to wait for";
  EXPECT_EQ(codeOf([&] { initialize.value(); }), "failed-precondition");
  EXPECT_FALSE(CloudApp::isInitialized());
}

TEST(ClientRules, SettingsRefuseATinyCache) {
  CloudApp::reset();
  EXPECT_EQ(codeOf([] {
              // The first setting is persistence and the second is the cache size. A cache of 1000
              // is refused as too small, while kCacheSizeUnlimited is accepted.
              CloudDatabase::instance().setSettings({true, 1000});
            }),
            "invalid-argument");
  EXPECT_EQ(codeOf([] {
              CloudDatabase::instance().setSettings({false, kCacheSizeUnlimited});
            }),
            "no failure");
  // The accepted settings are kept and can be read back, as persistenceEnabled shows.
  EXPECT_FALSE(CloudDatabase::instance().settings().persistenceEnabled);
  CloudApp::reset();
}

}  // namespace
}  // namespace jw::cloud
