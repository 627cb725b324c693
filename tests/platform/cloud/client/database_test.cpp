/*
 * Exercises the client database API end to end through a test harness. SetUp creates a user, and
 * each test writes and reads documents under that user's notes collection. It then checks the
 * results, the failure codes and the list of commits the harness recorded. Every future is driven
 * to completion by cloud.wait on the shared run loop, and failureOf turns an expected failure into
 * the CloudException it carried. The tests cover plain writes, generated ids, queries, live
 * snapshots, pending server timestamps, batches, permission rules, validation, staged writes, the
 * size limit and settings.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "platform/cloud/client/cloud_database.h"
#include "platform/cloud/client/cloud_exception.h"
#include "tests/support/cloud_harness.h"

namespace jw::cloud {
namespace {

using testing::CommittedWrite;

class Database : public ::testing::Test {
 protected:
  // Each test gets a fresh user; notes() builds its paths from this uid, so anything that writes
  // must run after SetUp.
  void SetUp() override { uid = cloud.createUser().uid; }

  // The failure of a write or read: code and message.
  template <typename T>
  CloudException failureOf(async::Future<T> future) {
    // wait rethrows the CloudException of a failed future. Falling through means the future
    // succeeded: that is recorded as a test failure, and an empty exception is returned so the
    // caller's code comparison also fails rather than crashing.
    try {
      cloud.wait(std::move(future));
    } catch (const CloudException& error) {
      return error;
    }
    ADD_FAILURE() << "no CloudException";
    return CloudException("", "");
  }

  CollectionReference notes() {
    // Paths under users/<uid> are the only ones this user may touch; see the permission test
    // below.
    return CloudDatabase::instance().collection("users/" + uid + "/notes");
  }

  // Keeps snapshot order, so comparing the result also checks the query's ordering.
  std::vector<std::string> idsOf(const QuerySnapshot& snapshot) {
    std::vector<std::string> ids;
    for (const auto& doc : snapshot.docs)
      ids.push_back(doc.id());
    return ids;
  }

  // Declared before cloud, which is built from it, so the loop exists first and is destroyed last.
  async::RunLoop loop;
  testing::CloudHarness cloud{loop};
  std::string uid;
};

TEST_F(Database, SetUpdateDeleteAndGetGoThroughTheWholeStack) {
  const auto note = notes().doc("n1");
  // A set writes the whole document; the update after it changes only the keys it names.
  cloud.wait(note.set(Map{{"title", "Shopping"}, {"body", "milk"}, {"pinned", false}}));
  cloud.wait(note.update(Map{{"pinned", true}, {"title", "Errands"}}));

  auto snapshot = cloud.wait(notes().get());
  ASSERT_EQ(snapshot.docs.size(), 1u);
  EXPECT_EQ(snapshot.docs[0].id(), "n1");
  EXPECT_EQ(snapshot.docs[0].reference().path(), note.path());
  // The update replaced pinned and title and left body as it was.
  EXPECT_EQ(snapshot.docs[0].data(),
            (Map{{"title", "Errands"}, {"body", "milk"}, {"pinned", true}}));

  cloud.wait(note.set(Map{{"title", "Only"}}));  // a whole write drops the other keys
  EXPECT_EQ(cloud.wait(notes().get()).docs[0].data(), (Map{{"title", "Only"}}));

  cloud.wait(note.delete_());
  EXPECT_TRUE(cloud.wait(notes().get()).docs.empty());

  const std::string path = note.path();
  // One commit per wait, each listing the written keys in the order the write gave them; a delete
  // lists none.
  EXPECT_EQ(cloud.commits(), (std::vector<std::vector<CommittedWrite>>{
                                 {{path, "set", {"title", "body", "pinned"}}},
                                 {{path, "update", {"pinned", "title"}}},
                                 {{path, "set", {"title"}}},
                                 {{path, "delete", {}}},
                             }));
}

TEST_F(Database, AddStoresUnderAGeneratedId) {
  const auto items = CloudDatabase::instance().collection("users/" + uid + "/todoItems");
  const DocumentReference added = cloud.wait(items.add(Map{{"text", "milk"}, {"done", false}}));
  // The test expects generated ids of exactly 20 characters, with the document stored directly
  // under the collection path.
  EXPECT_EQ(added.id().size(), 20u);
  EXPECT_EQ(added.path(), items.path() + "/" + added.id());
  EXPECT_EQ(idsOf(cloud.wait(items.get())), std::vector<std::string>{added.id()});
}

TEST_F(Database, QueriesOrderFilterAndLeaveOutDocumentsWithoutTheOrderField) {
  cloud.wait(notes().doc("a").set(Map{{"name", "b"}, {"folderId", "f1"}}));
  cloud.wait(notes().doc("b").set(Map{{"name", "C"}, {"folderId", "f2"}}));
  cloud.wait(notes().doc("c").set(Map{{"name", "a"}, {"folderId", "f1"}}));
  cloud.wait(notes().doc("d").set(Map{{"folderId", "f1"}}));

  // Ordering is bytewise, so "C" (0x43) sorts before "a" (0x61) and gives b, c, a. Document d has
  // no name field and is left out.
  EXPECT_EQ(idsOf(cloud.wait(notes().orderBy("name").get())),
            (std::vector<std::string>{"b", "c", "a"}));  // "C" < "a" < "b": by UTF-8 bytes
  // Passing true reverses the order seen above.
  EXPECT_EQ(idsOf(cloud.wait(notes().orderBy("name", true).get())),
            (std::vector<std::string>{"a", "c", "b"}));
  // A filter without orderBy keeps d, which has folderId, and this read is served from the local
  // cache.
  EXPECT_EQ(idsOf(cloud.wait(notes().where("folderId", "f1").get(Source::cache))),
            (std::vector<std::string>{"a", "c", "d"}));
  // No document stores a null folderId, and d's missing name field does not count as null, so
  // nothing matches.
  EXPECT_TRUE(cloud.wait(notes().where("folderId", nullptr).get()).docs.empty());
}

TEST_F(Database, SnapshotsDeliverNowAndAtEveryChangeUntilCancelled) {
  std::vector<std::vector<std::string>> seen;
  std::vector<std::string> errors;
  auto subscription =
      notes()
          .orderBy("updatedAt", true)
          .snapshots()
          .listen([&](const QuerySnapshot& snapshot) { seen.push_back(idsOf(snapshot)); },
                  [&](std::exception_ptr error) { errors.push_back(async::errorText(error)); });
  // The listener delivers the current state at once; here that is an empty collection.
  ASSERT_TRUE(cloud.runUntil([&] { return seen.size() == 1; }));
  EXPECT_TRUE(seen[0].empty());

  cloud.wait(notes().doc("old").set(Map{{"updatedAt", Timestamp{100, 0}}}));
  cloud.wait(notes().doc("new").set(Map{{"updatedAt", Timestamp{200, 0}}}));
  // Descending by updatedAt puts 200 before 100. Intermediate snapshots may arrive first, so only
  // the latest is checked.
  ASSERT_TRUE(cloud.runUntil([&] {
    return seen.back() == std::vector<std::string>{"new", "old"};
  }));

  subscription.cancel();
  const std::size_t before = seen.size();
  cloud.wait(notes().doc("newest").set(Map{{"updatedAt", Timestamp{300, 0}}}));
  // Drains the loop so any delivery still queued after cancel would show up in the count.
  loop.runUntilIdle();
  EXPECT_EQ(seen.size(), before);
  EXPECT_TRUE(errors.empty());
}

TEST_F(Database, PendingServerTimesReadAsNullUntilTheServerSetsThem) {
  // With the backend out of reach the write stays pending, and the listener sees only the local
  // view.
  cloud.setBackendReachable(false);
  std::vector<Map> seen;
  auto subscription = notes().snapshots().listen([&](const QuerySnapshot& snapshot) {
    if (!snapshot.docs.empty())
      seen.push_back(snapshot.docs[0].data());
  });
  auto write = notes().doc("n").set(Map{{"stage", "ideas"}, {"at", serverTimestamp()}});
  ASSERT_TRUE(cloud.runUntil([&] { return !seen.empty(); }));
  // A serverTimestamp placeholder reads as null while the write is pending.
  EXPECT_EQ(seen[0], (Map{{"stage", "ideas"}, {"at", nullptr}}));
  EXPECT_FALSE(write.isDone()) << "offline: the server has not acknowledged it";

  cloud.setBackendReachable(true);
  cloud.wait(write);
  // Once the server acknowledges the write, the field becomes a real timestamp.
  ASSERT_TRUE(cloud.runUntil([&] { return seen.back().find("at")->isTimestamp(); }));
  subscription.cancel();
}

TEST_F(Database, BatchesCommitAllOrNothing) {
  cloud.wait(notes().doc("n1").set(Map{{"folderId", "f"}}));
  const auto folder = CloudDatabase::instance().doc("users/" + uid + "/folders/f");
  cloud.wait(folder.set(Map{{"name", "Work"}}));

  // The update of a missing document fails with not-found, and the whole batch is refused: n1
  // keeps folderId "f".
  auto refused = CloudDatabase::instance().batch();
  refused.update(notes().doc("n1"), Map{{"folderId", nullptr}});
  refused.update(notes().doc("missing"), Map{{"folderId", nullptr}});
  refused.delete_(folder);
  EXPECT_EQ(failureOf(refused.commit()).code(), "not-found");
  EXPECT_EQ(cloud.wait(notes().get()).docs[0].data(), (Map{{"folderId", "f"}}));

  auto batch = CloudDatabase::instance().batch();
  batch.update(notes().doc("n1"), Map{{"folderId", nullptr}});
  batch.delete_(folder);
  cloud.wait(batch.commit());
  EXPECT_EQ(cloud.wait(notes().get()).docs[0].data(), (Map{{"folderId", nullptr}}));
  // A successful batch is one commit that holds its writes in the order they were staged.
  EXPECT_EQ(cloud.commits().back(),
            (std::vector<CommittedWrite>{{notes().doc("n1").path(), "update", {"folderId"}},
                                         {folder.path(), "delete", {}}}));
  // A batch commits only once; committing it again fails with failed-precondition.
  EXPECT_EQ(failureOf(batch.commit()).code(), "failed-precondition") << "committed once";
}

TEST_F(Database, FailuresCarryTheCloudsCodeAndMessage) {
  const CloudException missing = failureOf(notes().doc("gone").update(Map{{"pinned", true}}));
  EXPECT_EQ(missing.code(), "not-found");
  EXPECT_FALSE(missing.message().empty());
  // what() is formatted as "[cloud/<code>] <message>".
  EXPECT_EQ(std::string(missing.what()), "[cloud/not-found] " + missing.message());

  // Commits stay refused with this code until acceptCommits.
  cloud.backend().refuseCommits("resource-exhausted");
  EXPECT_EQ(failureOf(notes().doc("n").set(Map{{"a", 1}})).code(), "resource-exhausted");
  cloud.backend().acceptCommits();

  cloud.setBackendReachable(false);
  // A read that asks for the server fails with unavailable while the backend is out of reach.
  EXPECT_EQ(failureOf(notes().get(Source::server)).code(), "unavailable");
}

TEST_F(Database, OtherUsersDocumentsAndSignedOutAccessAreRefused) {
  const auto foreign = CloudDatabase::instance().collection("users/someone-else/notes");
  // Writes and reads in another user's tree are refused, and so are paths outside users/.
  EXPECT_EQ(failureOf(foreign.doc("n").set(Map{{"a", 1}})).code(), "permission-denied");
  EXPECT_EQ(failureOf(foreign.get()).code(), "permission-denied");
  EXPECT_EQ(failureOf(CloudDatabase::instance().doc("elsewhere/x").set(Map{})).code(),
            "permission-denied");

  std::vector<std::string> errors;
  auto subscription = foreign.snapshots().listen(
      [](const QuerySnapshot&) {},
      [&](std::exception_ptr error) { errors.push_back(async::errorText(error)); });
  ASSERT_TRUE(cloud.runUntil([&] { return !errors.empty(); }));
  // rfind at position 0 is a prefix test: the listen error's text starts with the formatted code.
  EXPECT_EQ(errors[0].rfind("[cloud/permission-denied] ", 0), 0u) << errors[0];

  // After signing out, even the user's own notes are refused.
  cloud.signOut();
  EXPECT_EQ(failureOf(notes().doc("n").set(Map{{"a", 1}})).code(), "permission-denied");
  // None of the refused writes reached the backend as a commit.
  EXPECT_TRUE(cloud.commits().empty());
}

TEST_F(Database, InvalidDocumentsFailWithInvalidArgumentBeforeAnythingIsSent) {
  struct Case {
    const char* what;
    Value value;
  };
  // Each value breaks one validation rule: a timestamp outside the years the labels name,
  // nanoseconds outside 0 to 999999999, a server placeholder inside a list, or text that is not
  // UTF-8.
  const Case cases[] = {
      {"before year 1", Timestamp{-62135596801, 0}},
      {"after year 9999", Timestamp{253402300800, 0}},
      {"negative nanoseconds", Timestamp{0, -1}},
      {"a second's worth of nanoseconds", Timestamp{0, 1000000000}},
      {"placeholder in a list", List{serverTimestamp()}},
      {"placeholder in a map in a list", List{Map{{"t", serverTimestamp()}}}},
      {"text that is not UTF-8", std::string("\xff")},
  };
  const auto note = notes().doc("n");
  for (const auto& c : cases) {
    // Each value is checked as a single write and again inside a batch whose valid set comes
    // first; the whole batch is refused.
    EXPECT_EQ(failureOf(note.set(Map{{"v", c.value}})).code(), "invalid-argument") << c.what;
    auto batch = CloudDatabase::instance().batch();
    batch.set(note, Map{{"ok", 1}});
    batch.update(note, Map{{"v", c.value}});
    EXPECT_EQ(failureOf(batch.commit()).code(), "invalid-argument") << c.what;
  }
  // Validation fails before sending, so no commit is recorded.
  EXPECT_TRUE(cloud.commits().empty());

  // The values just inside the limits are accepted and read back unchanged.
  cloud.wait(note.set(
      Map{{"first", Timestamp{-62135596800, 0}}, {"last", Timestamp{253402300799, 999999999}}}));
  EXPECT_EQ(cloud.wait(notes().get()).docs[0].data().find("last")->asTimestamp(),
            (Timestamp{253402300799, 999999999}));
}

// A staged write tells when it is in the local cache, before and whatever the backend answers.
TEST_F(Database, AStagedWriteIsStoredLocallyBeforeTheBackendAnswers) {
  struct Case {
    const char* what;
    std::function<void(testing::CloudHarness&)> before;
    std::string path;
    Value value;
    bool stored;
    // stored is whether the write reached the local cache; answer is what the acknowledgment
    // future should end with.
    const char* answer;  // "ok", a failure's code, or none when the backend is out of reach
  };
  const auto offline = [](testing::CloudHarness& c) { c.setBackendReachable(false); };
  const auto refusing = [](testing::CloudHarness& c) { c.backend().refuseCommits("aborted"); };
  const auto nothing = [](testing::CloudHarness&) {};
  // The current user's own note, the path most cases write to.
  const std::string mine = "users/" + uid + "/notes/n";
  const Case cases[] = {
      {"online", nothing, mine, "a", true, "ok"},
      {"offline", offline, mine, "a", true, nullptr},
      {"refused by the backend", refusing, mine, "a", true, "aborted"},
      {"another user's document", nothing, "users/someone-else/notes/n", "a", false,
       "permission-denied"},
      {"an invalid document", nothing, mine, Timestamp{0, -1}, false, "invalid-argument"},
  };
  // Harness state carries from one case to the next: the offline case reconnects inside the loop,
  // and acceptCommits at the end undoes the refusing case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.before(cloud);
    const WriteStages write = CloudDatabase::instance().doc(c.path).setStaged(Map{{"v", c.value}});
    // stored is false only for the writes refused before anything is sent.
    EXPECT_EQ(cloud.wait(write.stored), c.stored);
    if (c.answer == nullptr) {
      // Offline, no acknowledgment arrives within 200 ms; after reconnecting, the pending write is
      // sent and acknowledged.
      EXPECT_FALSE(cloud.runUntil([&] { return write.acknowledged.isDone(); },
                                  std::chrono::milliseconds(200)));
      cloud.setBackendReachable(true);
      cloud.wait(write.acknowledged);
    } else if (std::string(c.answer) == "ok") {
      cloud.wait(write.acknowledged);
    } else {
      EXPECT_EQ(failureOf(write.acknowledged).code(), c.answer);
    }
    cloud.backend().acceptCommits();
  }
  // Only the online and offline writes, both acknowledged, end as recorded commits.
  EXPECT_EQ(cloud.commits().size(), 2u);
}

TEST_F(Database, ADocumentOverOneMebibyteIsRefused) {
  // The body alone is 1048576 bytes, so with its key the document is over one mebibyte.
  const std::string large(1024 * 1024, 'x');
  const CloudException tooLarge = failureOf(notes().doc("big").set(Map{{"body", large}}));
  EXPECT_EQ(tooLarge.code(), "invalid-argument");
  // The refused document was not stored.
  EXPECT_TRUE(cloud.wait(notes().get()).docs.empty());
}

TEST_F(Database, SettingsAreFixedOnceTheDatabaseIsInUse) {
  // Settings may be set before first use; once the get has run, changing them throws
  // failed-precondition.
  CloudDatabase::instance().setSettings({true, kCacheSizeUnlimited});
  cloud.wait(notes().get());
  try {
    CloudDatabase::instance().setSettings({false, kCacheSizeUnlimited});
    ADD_FAILURE() << "settings changed after use";
  } catch (const CloudException& error) {
    EXPECT_EQ(error.code(), "failed-precondition");
  }
}

}  // namespace
}  // namespace jw::cloud
