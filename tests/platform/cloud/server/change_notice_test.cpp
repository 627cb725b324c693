/*
 * Checks that ChangeNotice::encode() and decode() round-trip a commit's account, number, origin
 * and changed documents. A commit too large to carry keeps only its number, and payloads that are
 * no notice decode to nothing.
 */
#include "platform/cloud/server/change_notice.h"

#include <gtest/gtest.h>

namespace jw::cloud::server {
namespace {

using backend::DocumentChange;
using channels::Map;

TEST(ChangeNoticeTest, SmallCommitsTravelInTheNoticeAndLargeOnesByNumber) {
  const channels::Timestamp at{1700000000, 5000};
  const std::vector<DocumentChange> changes = {
      {"users/u/notes/a", Map{{"title", "Shopping"}, {"n", 3}}, at},
      {"users/u/notes/b", std::nullopt, at},
  };
  for (std::size_t size : {0, 1, 2, 3, 4, 5, 100}) {  // every padding of the encoding
    auto sized = changes;
    // Only the first document gets the pad; the second is a removal with no data.
    sized[0].data->set("pad", std::string(size, 'p'));
    const auto notice = ChangeNotice::decode(ChangeNotice::encode("u", 42, 7, sized));
    ASSERT_TRUE(notice && notice->changes) << size;
    EXPECT_EQ(notice->uid, "u");
    EXPECT_EQ(notice->seq, 42);
    ASSERT_EQ(notice->changes->size(), 2u);
    // Origin and commit number are copied onto every decoded change.
    EXPECT_EQ((*notice->changes)[0].origin, 7);
    EXPECT_EQ((*notice->changes)[0].seq, 42);
    EXPECT_EQ((*notice->changes)[0].change.data, sized[0].data);
    EXPECT_EQ((*notice->changes)[1].change.path, "users/u/notes/b");
    // A removal decodes with no data and keeps its update time.
    EXPECT_FALSE((*notice->changes)[1].change.data.has_value());
    EXPECT_EQ((*notice->changes)[1].change.updateTime, at);
  }
  const std::vector<DocumentChange> large = {
      {"users/u/notes/a", Map{{"body", std::string(8000, 'x')}}, at}};
  const std::string payload = ChangeNotice::encode("u", 43, 7, large);
  // The payload is shorter than the 8000-character body alone, so the document's data cannot be in
  // it.
  EXPECT_LT(payload.size(), 8000u);
  const auto notice = ChangeNotice::decode(payload);
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->seq, 43);
  // Decoded, a large commit gives its number but no changes.
  EXPECT_FALSE(notice->changes.has_value());
}

TEST(ChangeNoticeTest, PayloadsThatAreNoNoticeAreIgnored) {
  for (const char* payload :
       {"", "u", "u x", " 5", "u 5x", "u 5 7", "u 5 7 abc", "u 5 7 !!!!", "u 5 7 AAAA"}) {
    EXPECT_FALSE(ChangeNotice::decode(payload).has_value()) << payload;
  }
}

}  // namespace
}  // namespace jw::cloud::server
