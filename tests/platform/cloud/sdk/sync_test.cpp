/*
 * Tests how the SDK's local view and the fixture's backend stay in step. Writes appear in
 * listeners at once as pending and are confirmed when the backend acknowledges them. Server
 * timestamps read as asked while pending, queries order across value kinds, failing or refused
 * commits are undone locally, and pending writes outlive a restart. setReachable(false) keeps
 * writes pending, follow() returns a recorder whose snapshots list every delivered snapshot, and
 * waitForSnapshots() or runUntil() run until the recorder holds what the test needs. SyncTest
 * signs a user in before every test, and notes() names that user's collection.
 */
#include <gtest/gtest.h>

#include "platform/cloud/backend/cloud_error.h"
#include "tests/platform/cloud/sdk/sdk_fixture.h"

namespace jw::cloud::sdk::testing {
namespace {

using channels::Bytes;
using channels::List;
using channels::ServerTimestamp;
using channels::Timestamp;

// Builds a query over the whole collection with no filters, ordered by one field, ascending unless
// asked otherwise.
Query ordered(const std::string& collection, const std::string& field, bool descending = false) {
  return Query{collection, {}, Query::Order{field, descending}};
}

class SyncTest : public SdkTest {
 protected:
  void SetUp() override { signUp(); }
};

TEST_F(SyncTest, LocalWritesShowAtOnceAndServerTimesOnAcknowledgement) {
  // The test is offline from the start, so the write below stays pending until reachability
  // returns.
  backend_->setReachable(false);
  auto live = follow(ordered(notes(), "updatedAt"));
  waitForSnapshots(*live, 1);
  // The first snapshot arrives even offline; it is empty because nothing was written yet.
  EXPECT_TRUE(live->snapshots[0].docs.empty());

  auto written =
      sdk_->database().set(notes() + "/n1", Map{{"title", "a"}, {"updatedAt", ServerTimestamp{}}});
  waitForSnapshots(*live, 2);
  ASSERT_EQ(live->lastIds(), std::vector<std::string>{"n1"});
  const auto* pending = live->lastDoc("n1");
  EXPECT_TRUE(pending->hasPendingWrites());
  // With the default server timestamp behaviour, a pending server time reads as null.
  EXPECT_TRUE(pending->data().find("updatedAt")->isNull());
  // The write's result waits for the backend's acknowledgement, not for the local apply.
  EXPECT_FALSE(written.isDone());

  backend_->setReachable(true);
  await(written);
  // There are three snapshots in all, empty, pending and confirmed, with none in between.
  ASSERT_EQ(live->snapshots.size(), 3u);
  const auto* confirmed = live->lastDoc("n1");
  EXPECT_FALSE(confirmed->hasPendingWrites());
  EXPECT_TRUE(confirmed->data().find("updatedAt")->isTimestamp());
  // One write makes exactly one commit on the backend.
  EXPECT_EQ(backend_->commits().size(), 1u);
}

TEST_F(SyncTest, PendingServerTimesReadAsAsked) {
  // The confirmed value of at is 5 seconds, acknowledged before going offline.
  await(sdk_->database().set(notes() + "/n1", Map{{"at", Timestamp{5, 0}}}));
  backend_->setReachable(false);
  auto none = follow(ordered(notes(), "at"));
  // Metadata changes are not asked for; the three listeners differ only in how a pending server
  // time reads.
  auto estimate = follow(ordered(notes(), "at"), {false, ServerTimestampBehavior::estimate});
  auto previous = follow(ordered(notes(), "at"), {false, ServerTimestampBehavior::previous});
  for (auto* recorder : {none.get(), estimate.get(), previous.get()}) {
    waitForSnapshots(*recorder, 1);
  }
  // Two pending updates of the same field, both with a server time, are queued while offline.
  auto first = sdk_->database().update(notes() + "/n1", Map{{"at", ServerTimestamp{}}});
  auto second = sdk_->database().update(notes() + "/n1", Map{{"at", ServerTimestamp{}}});
  // With none, the field reads null after the first update and stays null after the second, so
  // only one more snapshot comes; with estimate, each update gives a new local estimate, so two
  // more come.
  runUntil([&] { return none->snapshots.size() == 2 && estimate->snapshots.size() == 3; });
  EXPECT_TRUE(none->lastDoc("n1")->data().find("at")->isNull());
  // Any estimate must sort after the confirmed 5 seconds.
  EXPECT_GT(estimate->lastDoc("n1")->data().find("at")->asTimestamp(), (Timestamp{5, 0}));
  // "previous" reads the confirmed value before both pending writes: nothing changed for it.
  EXPECT_EQ(previous->snapshots.size(), 1u);
  EXPECT_EQ(previous->lastDoc("n1")->data().find("at")->asTimestamp(), (Timestamp{5, 0}));
  // Going back online lets both updates be acknowledged before the test ends.
  backend_->setReachable(true);
  await(first);
  await(second);
}

TEST_F(SyncTest, ListenersDeliverOnlyWhenDocumentsChangeUnlessMetadataIsAsked) {
  auto plain = follow(ordered(notes(), "v"));
  // Setting the flag to true asks for snapshots when only metadata, such as the pending state,
  // changes.
  auto metadata = follow(ordered(notes(), "v"), {true, ServerTimestampBehavior::none});
  waitForSnapshots(*plain, 1);
  waitForSnapshots(*metadata, 1);
  await(sdk_->database().set(notes() + "/n1", Map{{"v", 1}}));
  // The counts are taken after the first write is acknowledged, so only the two following writes
  // are measured.
  const auto plainCount = plain->snapshots.size();
  const auto metadataCount = metadata->snapshots.size();
  await(sdk_->database().set(notes() + "/n1", Map{{"v", 1}}));               // same data again
  await(sdk_->database().set("users/" + uid_ + "/other/x", Map{{"v", 1}}));  // another collection
  // Neither rewriting identical data nor a write to another collection changes this query's
  // documents, so the plain listener gets nothing.
  EXPECT_EQ(plain->snapshots.size(), plainCount);
  EXPECT_EQ(metadata->snapshots.size(), metadataCount + 2);  // pending, then confirmed
  // Of the two new snapshots, the first still has the write pending and the last is confirmed; the
  // write to the other collection adds none.
  EXPECT_TRUE(metadata->snapshots[metadataCount].hasPendingWrites);
  EXPECT_FALSE(metadata->snapshots.back().hasPendingWrites);
}

TEST_F(SyncTest, OrdersAcrossValueKindsAndLeavesOutDocumentsWithoutTheField) {
  // There is one document per value kind under field k, plus tieB, whose value equals text's, so a
  // tie between equal values can be checked.
  const std::vector<std::pair<std::string, Value>> values = {
      {"map", Value(Map{{"a", 1}})},
      {"text", Value("b")},
      {"null", Value()},
      {"list", Value(List{Value(1)})},
      {"time", Value(Timestamp{1, 0})},
      {"bytes", Value(Bytes{1})},
      {"bool", Value(true)},
      {"int", Value(2)},
      {"double", Value(1.5)},
      {"tieB", Value("b")},
  };
  std::vector<Write> writes;
  for (const auto& [id, value] : values) {
    writes.push_back(Write{Write::Kind::set, notes() + "/" + id, Map{{"k", value}}});
  }
  // This document has no k at all, so an ordered query must leave it out.
  writes.push_back(Write{Write::Kind::set, notes() + "/missing", Map{{"other", 1}}});
  await(sdk_->database().commit(writes));
  // Ascending order goes null, booleans, numbers compared by value across double and int (1.5
  // before 2), timestamps, text, bytes, lists, then maps; text and tieB hold the same value and
  // come in id order.
  const std::vector<std::string> ascending = {"null", "bool", "double", "int",  "time",
                                              "text", "tieB", "bytes",  "list", "map"};
  auto live = follow(ordered(notes(), "k"));
  waitForSnapshots(*live, 1);
  EXPECT_EQ(live->lastIds(), ascending);
  const auto fromServer = await(sdk_->database().get(ordered(notes(), "k", true), Source::server));
  std::vector<std::string> descending;
  for (const auto& doc : fromServer.docs) {
    descending.push_back(doc.id());
  }
  // The descending server query is the exact reverse, including the tie between text and tieB.
  EXPECT_EQ(descending, std::vector<std::string>(ascending.rbegin(), ascending.rend()));
  EXPECT_FALSE(fromServer.fromCache);
  const auto all = await(sdk_->database().get(Query{notes(), {}, std::nullopt}, Source::cache));
  EXPECT_EQ(all.docs.size(), values.size() + 1);  // without an order every document is in
}

TEST_F(SyncTest, APendingServerTimeOrdersAsTheNewest) {
  // The confirmed document carries a large explicit timestamp.
  await(sdk_->database().set(notes() + "/old", Map{{"updatedAt", Timestamp{4000000000, 0}}}));
  backend_->setReachable(false);
  auto live = follow(ordered(notes(), "updatedAt", true));
  waitForSnapshots(*live, 1);
  auto write = sdk_->database().set(notes() + "/new", Map{{"updatedAt", ServerTimestamp{}}});
  waitForSnapshots(*live, 2);
  // The pending server time sorts as the newest, ahead of the large time stored in old.
  EXPECT_EQ(live->lastIds(), (std::vector<std::string>{"new", "old"}));
  backend_->setReachable(true);
  await(write);
}

TEST_F(SyncTest, UpdateOfAMissingDocumentFailsNotFound) {
  // Online, the backend refuses an update of a document that does not exist.
  EXPECT_EQ(codeOf(sdk_->database().update(notes() + "/none", Map{{"v", 1}})), "not-found");
  // Offline the backend decides once it is back; the local view never shows the document.
  backend_->setReachable(false);
  auto live = follow(Query{notes(), {}, std::nullopt});
  waitForSnapshots(*live, 1);
  // This update is queued offline; its outcome is known only once the backend answers.
  auto update = sdk_->database().update(notes() + "/none", Map{{"v", 1}});
  backend_->setReachable(true);
  EXPECT_EQ(codeOf(update), "not-found");
  // The update never made the document appear locally.
  EXPECT_TRUE(live->lastIds().empty());
}

TEST_F(SyncTest, AFailingBatchIsUndoneLocallyAndLeavesNothingOnTheBackend) {
  await(sdk_->database().set(notes() + "/keep", Map{{"v", 1}}));
  backend_->setReachable(false);
  auto live = follow(Query{notes(), {}, std::nullopt});
  waitForSnapshots(*live, 1);
  // The batch holds four writes: a set, an update of an existing document, a remove of a document
  // that does not exist, and an update of missing, which the backend refuses as in the previous
  // test.
  auto batch =
      sdk_->database().commit({Write{Write::Kind::set, notes() + "/added", Map{{"v", 1}}},
                               Write{Write::Kind::update, notes() + "/keep", Map{{"v", 2}}},
                               Write{Write::Kind::remove, notes() + "/gone", {}},
                               Write{Write::Kind::update, notes() + "/missing", Map{{"v", 1}}}});
  waitForSnapshots(*live, 2);
  // Locally the batch applies at once: added appears and keep reads 2, while the remove and the
  // update of missing show nothing.
  EXPECT_EQ(live->lastIds(), (std::vector<std::string>{"added", "keep"}));
  EXPECT_EQ(live->lastDoc("keep")->data(), (Map{{"v", 2}}));
  backend_->setReachable(true);
  // Once the backend refuses the batch, every write of it is rolled back in the view: added goes
  // away and keep returns to 1.
  EXPECT_EQ(codeOf(batch), "not-found");
  EXPECT_EQ(live->lastIds(), std::vector<std::string>{"keep"});
  EXPECT_EQ(live->lastDoc("keep")->data(), (Map{{"v", 1}}));
  // The backend made none of the batch's writes either.
  const auto server = await(sdk_->database().get(Query{notes(), {}, std::nullopt}, Source::server));
  ASSERT_EQ(server.docs.size(), 1u);
  EXPECT_EQ(server.docs[0].data(), (Map{{"v", 1}}));
}

TEST_F(SyncTest, ARefusedCommitFailsWithTheBackendsCode) {
  // Every commit is refused with the given code until acceptCommits() is called.
  backend_->refuseCommits("permission-denied");
  auto live = follow(Query{notes(), {}, std::nullopt});
  waitForSnapshots(*live, 1);
  EXPECT_EQ(codeOf(sdk_->database().set(notes() + "/n1", Map{{"v", 1}})), "permission-denied");
  // After the refusal, the view holds nothing of the write.
  EXPECT_TRUE(live->lastIds().empty());
  backend_->acceptCommits();
  await(sdk_->database().set(notes() + "/n2", Map{{"v", 1}}));
  // Once commits are accepted again, writes reach both the backend and the view.
  EXPECT_EQ(live->lastIds(), std::vector<std::string>{"n2"});
}

TEST_F(SyncTest, PendingWritesSurviveARestartAndAreSentInOrder) {
  backend_->setReachable(false);
  // Both writes are queued offline, the update building on the set.
  auto first = sdk_->database().set(notes() + "/n1", Map{{"v", 1}});
  auto second = sdk_->database().update(notes() + "/n1", Map{{"w", 2}});
  auto live = follow(Query{notes(), {}, std::nullopt});
  waitForSnapshots(*live, 1);
  live.reset();
  restartSdk();
  // The first write's result is still not done after the restart.
  EXPECT_FALSE(first.isDone());
  backend_->setReachable(true);
  // Being reachable again is not enough; nothing has been committed before anyone signs in.
  EXPECT_TRUE(backend_->commits().empty());
  signUp();  // the same user signs in again: the queue is theirs
  // Metadata changes are asked for, so the wait can see the pending flag clear.
  auto reopened = follow(Query{notes(), {}, std::nullopt}, {true, ServerTimestampBehavior::none});
  runUntil([&] {
    const auto* doc = reopened->lastDoc("n1");
    return doc != nullptr && !doc->hasPendingWrites() && doc->data().contains("w");
  });
  // The two queued writes arrive as two separate commits.
  EXPECT_EQ(backend_->commits().size(), 2u);
  const auto server = await(sdk_->database().get(Query{notes(), {}, std::nullopt}, Source::server));
  ASSERT_EQ(server.docs.size(), 1u);
  // The backend holds both fields, which needs the set to arrive before the update.
  EXPECT_EQ(server.docs[0].data(), (Map{{"v", 1}, {"w", 2}}));
}

TEST_F(SyncTest, AStagedWriteIsDurableInTheCacheOnceStoredThoughTheBackendIsOutOfReach) {
  backend_->setReachable(false);
  // commitStaged() gives two results: stored completes once the write is in the local cache, and
  // acknowledged completes once the backend confirms it.
  auto write =
      sdk_->database().commitStaged({Write{Write::Kind::set, notes() + "/n1", Map{{"v", 1}}}});
  // Stored completes while the backend is out of reach.
  EXPECT_TRUE(await(write.stored));
  EXPECT_FALSE(write.acknowledged.isDone());
  // The program ends here, as a window closed after the write was stored ends it.
  restartSdk();
  // Sign-in needs the backend, so it is made reachable for that and cut off again for the cache
  // read.
  backend_->setReachable(true);
  signUp();
  backend_->setReachable(false);
  const auto cached = await(sdk_->database().get(Query{notes(), {}, std::nullopt}, Source::cache));
  ASSERT_EQ(cached.docs.size(), 1u);
  // After the restart, the write is still in the cache and still pending.
  EXPECT_TRUE(cached.docs[0].hasPendingWrites());
  backend_->setReachable(true);
  // Once the backend is reachable again, the queued write is sent exactly once.
  runUntil([&] { return backend_->commits().size() == 1; });
  const auto server = await(sdk_->database().get(Query{notes(), {}, std::nullopt}, Source::server));
  ASSERT_EQ(server.docs.size(), 1u);
  EXPECT_EQ(server.docs[0].data(), (Map{{"v", 1}}));
}

// At sign-in the cache shows at once, pending writes included, without waiting for the backend's
// answer; the answer and the acknowledgement follow.
TEST_F(SyncTest, AListenerShowsTheCacheAtOnceAndTheBackendAfter) {
  // n1 is acknowledged; n2 stays pending while offline.
  await(sdk_->database().set(notes() + "/n1", Map{{"v", 1}}));
  backend_->setReachable(false);
  auto pending = sdk_->database().set(notes() + "/n2", Map{{"v", 2}});
  await(sdk_->database().get(Query{notes(), {}, std::nullopt}, Source::cache));  // n2 is stored
  restartSdk();
  backend_->setReachable(true);
  signUp();
  auto live = follow(Query{notes(), {}, std::nullopt}, {true, ServerTimestampBehavior::none});
  // The first snapshot comes from the cache with both documents, n2 still pending.
  waitForSnapshots(*live, 1);
  const auto& first = live->snapshots.front();
  EXPECT_TRUE(first.fromCache);
  EXPECT_TRUE(first.hasPendingWrites);
  EXPECT_EQ(first.docs.size(), 2u);
  // Later snapshots bring the backend's answer and n2's acknowledgement; the wait ends when a
  // snapshot comes from the backend with nothing pending.
  runUntil([&] {
    const auto& last = live->snapshots.back();
    return !last.fromCache && !last.hasPendingWrites && last.docs.size() == 2;
  });
}

TEST_F(SyncTest, OneTimeReadsFollowTheirSource) {
  await(sdk_->database().set(notes() + "/n1", Map{{"v", 1}}));
  backend_->setReachable(false);
  auto pending = sdk_->database().set(notes() + "/n2", Map{{"v", 2}});
  // The query filters on v equal to 2, so only n2 matches.
  const Query all{notes(), {{"v", Value(2)}}, std::nullopt};
  // A read asked from the server fails offline instead of falling back.
  EXPECT_EQ(codeOf(sdk_->database().get(all, Source::server)), "unavailable");
  // With no source given, the offline read falls back to the cache, which holds the pending n2.
  const auto offline = await(sdk_->database().get(all));
  EXPECT_TRUE(offline.fromCache);
  ASSERT_EQ(offline.docs.size(), 1u);
  EXPECT_TRUE(offline.docs[0].hasPendingWrites());
  backend_->setReachable(true);
  await(pending);
  // Online, the same read comes from the backend and finds the acknowledged n2.
  const auto online = await(sdk_->database().get(all));
  EXPECT_FALSE(online.fromCache);
  ASSERT_EQ(online.docs.size(), 1u);
  EXPECT_EQ(online.docs[0].id(), "n2");
}

TEST_F(SyncTest, ListenersFollowOtherClientsWrites) {
  jw::cloud::testing::TempFolder otherCache;
  // A second SDK with its own cache folder and its own sign-in writes to the same collection.
  auto other = makeSdk(otherCache.path());
  signUp("ada@example.com", other.get());
  auto live = follow(ordered(notes(), "v"));
  waitForSnapshots(*live, 1);
  await(other->database().set(notes() + "/a", Map{{"v", 1}}));
  waitForSnapshots(*live, 2);
  EXPECT_EQ(live->lastIds(), std::vector<std::string>{"a"});
  await(other->database().remove(notes() + "/a"));
  await(other->database().set(notes() + "/b", Map{{"v", 2}}));
  // The remove and the new document may reach the listener in one or two snapshots; the wait ends
  // once only b is left.
  runUntil([&] { return live->lastIds() == std::vector<std::string>{"b"}; });
  // The final snapshot comes from the backend, not the cache.
  EXPECT_FALSE(live->snapshots.back().fromCache);
}

}  // namespace
}  // namespace jw::cloud::sdk::testing
