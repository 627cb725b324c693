/*
 * Checks the SDK's local document cache against the fixture's backend and cache folder. It covers
 * settings that may change only before the store's first use, offline reads served from the cache
 * after a restart, and eviction when a cache size is set. It also covers recovery from a damaged
 * cache file and failure when the cache cannot be opened at all. Each test goes through the
 * fixture: signUp() signs a user in, await() waits for an operation's result, restartSdk()
 * replaces the SDK over the same folder, and setReachable() cuts or restores the backend.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/async/errors.h"
#include "platform/cloud/backend/cloud_error.h"
#include "tests/platform/cloud/sdk/sdk_fixture.h"

namespace jw::cloud::sdk::testing {
namespace {

using StoreTest = SdkTest;

TEST_F(StoreTest, SettingsAreCheckedAndFixedOnFirstUse) {
  auto& db = sdk_->database();
  // A persistent cache of only 1000 bytes is refused with CloudError, and the refusal leaves the
  // settings open to the next call.
  EXPECT_THROW(db.setSettings(Settings{true, 1000}), CloudError);
  db.setSettings(Settings{false, kCacheSizeUnlimited});
  EXPECT_EQ(db.settings().cacheSizeBytes, kCacheSizeUnlimited);
  signUp();
  await(db.set(notes() + "/n", Map{{"v", 1}}));
  // Once a write has used the store, any further settings change throws StateError, even a change
  // back to the defaults.
  EXPECT_THROW(db.setSettings(Settings{}), async::StateError);
  // The accepted settings turned persistence off, so the first write created no cache database in
  // the folder.
  EXPECT_FALSE(std::filesystem::exists(cacheFolder_.path() / "cache.sqlite3"));  // in memory
}

TEST_F(StoreTest, TheCacheServesReadsOfflineAcrossRestarts) {
  signUp();
  await(sdk_->database().set(notes() + "/n", Map{{"v", 1}}));
  restartSdk();
  signUp();
  backend_->setReachable(false);
  // The query has no order, and no source is given; with the backend out of reach, the read still
  // answers from the cache filled before the restart.
  const auto cached = await(sdk_->database().get(Query{notes(), {}, std::nullopt}));
  ASSERT_EQ(cached.docs.size(), 1u);
  EXPECT_TRUE(cached.fromCache);
  // The write was acknowledged before the restart, so the cached copy carries no pending flag.
  EXPECT_FALSE(cached.docs[0].hasPendingWrites());
}

TEST_F(StoreTest, EvictsTheLeastRecentlyUsedBeyondTheCacheSize) {
  // The smallest allowed cache is set before sign-in, so it holds for the store's first use.
  sdk_->database().setSettings(Settings{true, kMinCacheSizeBytes});
  signUp();
  const std::string big(200 * 1024, 'x');
  // Eight documents of 200 KiB each, 1600 KiB in all, are written and acknowledged in order n0 to
  // n7, so n0, n1 and n2 are the least recently used and must go.
  for (int i = 0; i < 8; ++i) {
    await(sdk_->database().set(notes() + "/n" + std::to_string(i), Map{{"body", big}}));
  }
  backend_->setReachable(false);
  const auto cached = await(sdk_->database().get(Query{notes(), {}, std::nullopt}, Source::cache));
  std::vector<std::string> ids;
  for (const auto& doc : cached.docs) {
    ids.push_back(doc.id());
  }
  EXPECT_EQ(ids,
            (std::vector<std::string>{"n3", "n4", "n5", "n6", "n7"}));  // 5 x 200 KiB fit in 1 MiB
}

TEST_F(StoreTest, ACorruptCacheIsMovedAsideAndAcknowledgedWritesAreNotLost) {
  signUp();
  await(sdk_->database().set(notes() + "/n", Map{{"v", 1}}));
  sdk_.reset();
  // The SDK is destroyed and the loop is let go idle so that it finishes its work before the test
  // touches the cache files.
  loop_.runUntilIdle();
  // The SQLite write-ahead log and shared-memory files are removed, so nothing from them can be
  // applied to the damaged main file.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::filesystem::remove(cacheFolder_.path() / (std::string("cache.sqlite3") + suffix));
  }
  {
    // The main file is overwritten with bytes that are no SQLite database.
    std::ofstream file(cacheFolder_.path() / "cache.sqlite3", std::ios::binary | std::ios::trunc);
    file << "this is not a database" << std::string(4096, '\x7f');
  }
  sdk_ = makeSdk(cacheFolder_.path());
  signUp();
  // The document still comes back, because the backend acknowledged the write before the cache was
  // damaged.
  const auto server = await(sdk_->database().get(Query{notes(), {}, std::nullopt}));
  ASSERT_EQ(server.docs.size(), 1u);
  EXPECT_EQ(server.docs[0].data(), (Map{{"v", 1}}));
  // Exactly one file named cache.sqlite3.<anything>.corrupt must be left in the folder: the
  // damaged cache was moved aside, not deleted.
  const auto moved = std::count_if(
      std::filesystem::directory_iterator(cacheFolder_.path()), {}, [](const auto& entry) {
        const std::string name = entry.path().filename().string();
        return name.starts_with("cache.sqlite3.") && name.ends_with(".corrupt");
      });
  EXPECT_EQ(moved, 1);
}

// A sign-in opens an existing cache ahead of its first use, but creates none, refused or not;
// settings changed after the sign-in still decide which store the first use meets.
TEST_F(StoreTest, ASignInOpensOnlyAnExistingCacheAndTheFirstUsesSettingsDecide) {
  const auto file = cacheFolder_.path() / "cache.sqlite3";
  // A refused sign-in must not create the cache file either.
  EXPECT_EQ(codeOf(sdk_->auth().signIn("nobody@example.com", "secret1")), "invalid-credential");
  signUp();
  EXPECT_FALSE(std::filesystem::exists(file));
  await(sdk_->database().set(notes() + "/n", Map{{"v", 1}}));
  // Each pass restarts, signs in and only then picks persistence; the persistent store still holds
  // the earlier write, while the in-memory one starts empty.
  for (const bool persistent : {true, false}) {
    restartSdk();
    signUp();
    sdk_->database().setSettings(Settings{persistent, kCacheSizeUnlimited});
    backend_->setReachable(false);
    const auto cached =
        await(sdk_->database().get(Query{notes(), {}, std::nullopt}, Source::cache));
    EXPECT_EQ(cached.docs.size(), persistent ? 1u : 0u) << persistent;
    // Reachability is restored so that the next restart's sign-up reaches the backend.
    backend_->setReachable(true);
  }
}

TEST_F(StoreTest, AnUnopenableCacheFailsOperationsWithoutCrashing) {
  const auto blocker = cacheFolder_.path() / "file";
  // A plain file is made where the SDK would need a folder.
  std::ofstream(blocker) << "x";
  auto sdk = makeSdk(blocker / "cache");  // a folder below a file cannot exist
  signUp("ada@example.com", sdk.get());
  // The write fails with unavailable instead of taking the SDK down.
  EXPECT_EQ(codeOf(sdk->database().set(notes() + "/n", Map{{"v", 1}})), "unavailable");
  auto live = follow(Query{notes(), {}, std::nullopt}, {}, sdk.get());
  // A listener on the same store must report an error; the test waits until it does.
  runUntil([&] { return live->error != nullptr; });
}

}  // namespace
}  // namespace jw::cloud::sdk::testing
