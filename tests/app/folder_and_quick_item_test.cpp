/*
 * Checks reading Folder and QuickItem from a channel Map and writing a Folder back. Missing or
 * null fields fall back to defaults and extra keys are ignored. A field of the wrong kind throws
 * DocumentFieldError naming that field; failingField turns the throw into the name, so the
 * failures can be listed as data.
 */
#include <gtest/gtest.h>

#include "models/document_fields.h"
#include "models/folder.h"
#include "models/quick_item.h"
#include "tests/app/support/scoped_clock.h"

namespace jotwell {
namespace {

using jw::channels::Map;
using jw::channels::ServerTimestamp;
using jw::channels::Timestamp;

// A fixed instant in microseconds for the scoped clock, so a defaulted creation time can be
// compared exactly.
constexpr std::int64_t kNow = 1'700'000'000'000'000;

template <typename Read>
std::string failingField(Read read) {
  try {
    read();
    // An empty name means the read succeeded, which none of the cases expects.
    return "";
  } catch (const DocumentFieldError& e) {
    return e.field();
  }
}

TEST(FolderTest, ReadsWithDefaults) {
  testing::ScopedClock clock(kNow);
  // A folder without a color or createdAt takes the default color and the clock's current time.
  const Folder expected{"f1", "Work", "#3F51B5", clock.now()};
  EXPECT_EQ(Folder::fromFirestore("f1", Map{{"name", "Work"}, {"color", nullptr}}), expected);
  EXPECT_EQ(Folder::fromFirestore("f1", Map{{"name", "Work"}}), expected);
  // Timestamp{5, 7000} is 5 s plus 7,000 ns, which is 5,000,007 microseconds; the extra key is
  // ignored.
  EXPECT_EQ(Folder::fromFirestore("f2", Map{{"name", "Home"},
                                            {"color", "#FF0000"},
                                            {"createdAt", Timestamp{5, 7'000}},
                                            {"extra", 1}}),
            (Folder{"f2", "Home", "#FF0000", DateTime::fromMicrosecondsSinceEpoch(5'000'007)}));
}

TEST(FolderTest, WritesNameColorAndCreationTimeOnly) {
  const Folder folder{"f1", "  ", "#3F51B5", DateTime::fromMicrosecondsSinceEpoch(1'500'000)};
  // The id is not written, and the blank name passes through unchanged.
  EXPECT_EQ(folder.toFirestore(),
            (Map{{"name", "  "}, {"color", "#3F51B5"}, {"createdAt", Timestamp{1, 500'000'000}}}));
}

TEST(FolderTest, NamesTheFirstFieldOfAnotherKind) {
  // When several fields are wrong, the field named depends on the order of the reads: color is
  // read before createdAt, so the third case names color.
  const std::pair<Map, const char*> cases[] = {
      {Map{{"name", 1}}, "name"},
      {Map{{"color", 0x3F51B5}}, "color"},
      {Map{{"createdAt", "today"}, {"color", false}}, "color"},
      {Map{{"createdAt", "today"}}, "createdAt"},
  };
  for (const auto& [data, field] : cases) {
    EXPECT_EQ(failingField([&] { Folder::fromFirestore("f1", data); }), field);
  }
}

TEST(QuickItemTest, ReadsTextAndDoneWhateverTheCreationTime) {
  EXPECT_EQ(QuickItem::fromFirestore("q1", Map{{"text", "Milk"}}),
            (QuickItem{"q1", "Milk", false}));
  // A creation time the server has not yet confirmed reads as null.
  EXPECT_EQ(
      QuickItem::fromFirestore("q2", Map{{"text", "Eggs"}, {"done", true}, {"createdAt", nullptr}}),
      (QuickItem{"q2", "Eggs", true}));
  // With no text or done, the item reads as empty text and not done.
  EXPECT_EQ(QuickItem::fromFirestore("q3", Map{{"createdAt", Timestamp{1, 0}}}),
            (QuickItem{"q3", "", false}));
}

TEST(QuickItemTest, NamesTheFirstFieldOfAnotherKind) {
  // A ServerTimestamp is refused as createdAt even though null is accepted, and done is read
  // before createdAt, as the last case shows.
  const std::pair<Map, const char*> cases[] = {
      {Map{{"text", 1}}, "text"},
      {Map{{"done", "yes"}}, "done"},
      {Map{{"createdAt", "yesterday"}}, "createdAt"},
      {Map{{"createdAt", ServerTimestamp{}}}, "createdAt"},
      {Map{{"createdAt", 1}, {"done", 1}}, "done"},
  };
  for (const auto& [data, field] : cases) {
    EXPECT_EQ(failingField([&] { QuickItem::fromFirestore("q1", data); }), field);
  }
}

}  // namespace
}  // namespace jotwell
