/*
 * Tests QuickListService against the in-process cloud, with a user created in SetUp. It checks
 * what `add` writes, how `stream` orders and updates items, how a malformed item is reported and
 * then recovered from, and what each call does with nobody signed in. Two services, one per kind,
 * share the database so tests can check that one kind's writes leave the other kind's collection
 * untouched. Writes are checked both as the commits the harness records and as the documents read
 * back from the collection.
 */
#include "services/quick_list_service.h"

#include <gtest/gtest.h>

#include "platform/async/errors.h"
#include "platform/async/run_loop.h"
#include "tests/app/support/stream_recorder.h"
#include "tests/support/cloud_harness.h"

namespace jotwell {
namespace {

using jw::cloud::CloudDatabase;
using jw::cloud::Map;
using jw::cloud::Value;
using jw::cloud::testing::CommittedWrite;
using Commit = std::vector<CommittedWrite>;

// Marks ticked items with " (done)" so text and tick state are compared in one vector.
std::vector<std::string> textsOf(const std::vector<QuickItem>& items) {
  std::vector<std::string> texts;
  for (const QuickItem& item : items) {
    texts.push_back(item.text + (item.done ? " (done)" : ""));
  }
  return texts;
}

class QuickListServiceTest : public ::testing::Test {
 protected:
  void SetUp() override { uid_ = cloud_.createUser().uid; }

  // The kind's collection under the signed-in user's path, read back directly to check what the
  // service stored.
  jw::cloud::CollectionReference collection(QuickListKind kind) const {
    return CloudDatabase::instance().collection("users/" + uid_ + "/" +
                                                std::string(kind.collection()));
  }

  jw::async::RunLoop loop_;
  jw::cloud::testing::CloudHarness cloud_{loop_};
  QuickListService todo_{QuickListKind::todo, CloudDatabase::instance()};
  QuickListService groceries_{QuickListKind::grocery, CloudDatabase::instance()};
  std::string uid_;
};

TEST_F(QuickListServiceTest, AddWritesTheTrimmedTextAsANewItem) {
  // Leading and trailing whitespace is trimmed, including the non-breaking space, so this stores
  // "milk".
  cloud_.wait(todo_.add(" \u00A0milk\t\n"));
  cloud_.wait(todo_.add("milk"));
  // Only whitespace, including an ideographic space, so it trims to nothing.
  cloud_.wait(todo_.add(" \t\r\n\u3000"));

  const auto commits = cloud_.commits();
  // Three adds give two commits: the blank text produced no write.
  ASSERT_EQ(commits.size(), 2u) << "a blank text writes nothing";
  const std::string prefix = "users/" + uid_ + "/todoItems/";
  for (const Commit& commit : commits) {
    ASSERT_EQ(commit.size(), 1u);
    EXPECT_EQ(commit[0].path.substr(0, prefix.size()), prefix);
    // Each item gets a generated id of 20 characters after the collection path.
    EXPECT_EQ(commit[0].path.size(), prefix.size() + 20);
    EXPECT_EQ(commit[0].kind, "set");
    // A single set with exactly these three fields, in this order.
    EXPECT_EQ(commit[0].fieldKeys, (std::vector<std::string>{"text", "done", "createdAt"}));
  }
  const auto stored = cloud_.wait(collection(QuickListKind::todo).get());
  ASSERT_EQ(stored.docs.size(), 2u);
  for (const auto& doc : stored.docs) {
    // Both stored items hold the trimmed text, so a duplicate text gives a second item, not a
    // merge.
    EXPECT_EQ(*doc.data().find("text"), Value("milk"));
    EXPECT_EQ(*doc.data().find("done"), Value(false));
    EXPECT_TRUE(doc.data().find("createdAt")->isTimestamp());
  }
  EXPECT_TRUE(cloud_.wait(collection(QuickListKind::grocery).get()).docs.empty());
}

TEST_F(QuickListServiceTest, StreamKeepsTheOrderOfCreationWhenTicked) {
  testing::StreamRecorder<std::vector<QuickItem>> recorder(todo_.stream());
  testing::StreamRecorder<std::vector<QuickItem>> groceries(groceries_.stream());
  for (const char* text : {"a", "b", "c"}) {
    cloud_.wait(todo_.add(text));
  }
  // A document with no createdAt is written straight to the collection; the list reaches three
  // items and those are the service's three, so this document is not listed.
  cloud_.wait(collection(QuickListKind::todo).doc("undated").set(Map{{"text", "no createdAt"}}));
  ASSERT_TRUE(cloud_.runUntil([&] { return textsOf(recorder.values.back()).size() == 3; }));
  const std::vector<QuickItem> items = recorder.values.back();

  // Ticking writes an update of the done field alone, to the item's own document.
  cloud_.wait(todo_.setDone(items[0].id, true));
  EXPECT_EQ(
      cloud_.commits().back(),
      (Commit{{collection(QuickListKind::todo).path() + "/" + items[0].id, "update", {"done"}}}));
  ASSERT_TRUE(cloud_.runUntil([&] { return recorder.values.back()[0].done; }));
  // Ticking leaves the first item in first place; the order comes from creation, not from the
  // latest change.
  EXPECT_EQ(textsOf(recorder.values.back()), (std::vector<std::string>{"a (done)", "b", "c"}));

  cloud_.wait(todo_.delete_(items[1].id));
  ASSERT_TRUE(cloud_.runUntil([&] { return recorder.values.back().size() == 2; }));
  EXPECT_EQ(textsOf(recorder.values.back()), (std::vector<std::string>{"a (done)", "c"}));
  EXPECT_TRUE(recorder.errors.empty());
  // The grocery stream either never emitted or only emitted empty lists.
  EXPECT_TRUE(groceries.values.empty() || groceries.values.back().empty());
}

TEST_F(QuickListServiceTest, ABadItemFailsItsSnapshotAndTheStreamGoesOn) {
  testing::StreamRecorder<std::vector<QuickItem>> recorder(todo_.stream());
  const auto bad = collection(QuickListKind::todo).doc("bad");
  // `done` holds a string instead of a boolean.
  cloud_.wait(
      bad.set(Map{{"text", "x"}, {"done", "yes"}, {"createdAt", jw::cloud::serverTimestamp()}}));
  ASSERT_TRUE(cloud_.runUntil([&] { return !recorder.errors.empty(); }));
  // The stream reports an error that names the offending field.
  EXPECT_NE(recorder.errors.back().find("\"done\""), std::string::npos) << recorder.errors.back();

  // Correcting the field brings the stream back with data, so the earlier error did not end it.
  cloud_.wait(bad.update(Map{{"done", true}}));
  ASSERT_TRUE(
      cloud_.runUntil([&] { return !recorder.values.empty() && !recorder.values.back().empty(); }));
  // QuickItem is compared as id, text and done.
  EXPECT_EQ(recorder.values.back(), (std::vector<QuickItem>{{"bad", "x", true}}));
}

TEST_F(QuickListServiceTest, WithoutAUserOnlyABlankAddSucceeds) {
  cloud_.signOut();
  // These two calls throw as soon as they are called, before any future exists.
  EXPECT_THROW(todo_.stream(), jw::async::StateError);
  EXPECT_THROW(todo_.delete_("q1"), jw::async::StateError);
  // A blank add succeeds even signed out: the blank check comes before the user check.
  cloud_.wait(todo_.add("   "));
  // These two return futures that fail with StateError, carrying the message checked below.
  for (auto write : {todo_.add("milk"), todo_.setDone("q1", true)}) {
    try {
      cloud_.wait(write);
      ADD_FAILURE() << "wrote without a user";
    } catch (const jw::async::StateError& e) {
      EXPECT_STREQ(e.what(), "Bad state: Not signed in");
    }
  }
  // None of the calls reached the database.
  EXPECT_TRUE(cloud_.commits().empty());
}

}  // namespace
}  // namespace jotwell
