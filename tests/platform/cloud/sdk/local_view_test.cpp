/*
 * Tests viewOf, which folds pending batches over a document's remote version to give a local view
 * or none, and resolve, which turns such a view into document data by a server-timestamp behavior.
 * The batch helper builds a PendingBatch for user "u" from an id, a local time and a shared list
 * of writes.
 */
#include "platform/cloud/sdk/local_view.h"

#include <gtest/gtest.h>

namespace jw::cloud::sdk {
namespace {

using channels::ServerTimestamp;
using channels::Timestamp;

PendingBatch batch(std::int64_t id, Timestamp at, std::vector<Write> writes) {
  return PendingBatch{id, "u", at, std::make_shared<const std::vector<Write>>(std::move(writes))};
}

TEST(LocalViewTest, FoldsPendingWritesOverTheRemoteVersion) {
  const std::string path = "users/u/notes/n";
  const RemoteDocument remote{path, Map{{"title", "a"}, {"at", Timestamp{1, 0}}}, Timestamp{1, 0}};
  const auto update =
      batch(1, Timestamp{9, 0}, {Write{Write::Kind::update, path, Map{{"at", ServerTimestamp{}}}}});
  // Batches are given in id order, each later one applied over the earlier ones.
  const auto removal = batch(2, Timestamp{10, 0}, {Write{Write::Kind::remove, path, {}}});
  const auto recreate = batch(3, Timestamp{11, 0}, {Write{Write::Kind::set, path, Map{{"x", 1}}}});

  // The update replaces "at" with a server placeholder and keeps title from the remote version.
  const auto updated = viewOf(path, remote, {&update});
  ASSERT_TRUE(updated);
  EXPECT_TRUE(updated->hasPendingWrites);
  EXPECT_TRUE(updated->data.find("at")->isServerTimestamp());  // kept for ordering
  // none reads the placeholder as null, estimate as the batch's local time 9, and previous as the
  // remote value 1.
  EXPECT_EQ(resolve(*updated, ServerTimestampBehavior::none)->data,
            (Map{{"title", "a"}, {"at", nullptr}}));
  EXPECT_EQ(resolve(*updated, ServerTimestampBehavior::estimate)->data.find("at")->asTimestamp(),
            (Timestamp{9, 0}));
  EXPECT_EQ(resolve(*updated, ServerTimestampBehavior::previous)->data.find("at")->asTimestamp(),
            (Timestamp{1, 0}));

  // A removal after the update leaves no document to show.
  EXPECT_FALSE(viewOf(path, remote, {&update, &removal}));
  const auto again = viewOf(path, remote, {&update, &removal, &recreate});
  ASSERT_TRUE(again);
  EXPECT_EQ(again->data, (Map{{"x", 1}}));
  // The set after the removal replaces everything, so no pending server times remain.
  EXPECT_TRUE(again->pendingTimes.empty());
  // The resolved document's id is the last segment of its path.
  EXPECT_EQ(resolve(*again, ServerTimestampBehavior::none)->id, "n");
}

TEST(LocalViewTest, AnUpdateOfAnUnknownDocumentShowsNothing) {
  const std::string path = "users/u/notes/n";
  const auto update = batch(1, Timestamp{9, 0}, {Write{Write::Kind::update, path, Map{{"v", 1}}}});
  // An update needs an existing document; without a remote version there is nothing to show.
  EXPECT_FALSE(viewOf(path, std::nullopt, {&update}));
  const auto nested =
      batch(2, Timestamp{9, 0},
            {Write{Write::Kind::set, path, Map{{"m", Map{{"at", ServerTimestamp{}}, {"k", 1}}}}}});
  const auto view = viewOf(path, std::nullopt, {&nested});
  ASSERT_TRUE(view);
  // Placeholders nested inside maps resolve too.
  EXPECT_EQ(resolve(*view, ServerTimestampBehavior::none)->data,
            (Map{{"m", Map{{"at", nullptr}, {"k", 1}}}}));
}

}  // namespace
}  // namespace jw::cloud::sdk
