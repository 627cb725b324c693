/*
 * Checks the note ordering helpers: titleSortKey lower-cases a title into UTF-16 code units, and
 * sortPipelineNotes puts pinned notes first and then orders by later pipelineAddedAt.
 */
#include "providers/note_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jotwell {
namespace {

// Collects the ids in list order so a whole ordering is compared as one vector.
std::vector<std::string> idsOf(const std::vector<Note>& notes) {
  std::vector<std::string> ids;
  for (const Note& note : notes) {
    ids.push_back(note.id());
  }
  return ids;
}

TEST(TitleSortKeyTest, LowerCasesToUtf16CodeUnits) {
  // The code point above U+FFFF becomes a surrogate pair, so three characters give a four-unit
  // key.
  EXPECT_EQ(titleSortKey("A\u00C9\U0001F600"), (std::u16string{u'a', u'\u00E9', 0xD83D, 0xDE00}));
}

TEST(SortPipelineNotesTest, PinnedFirstThenMostRecentlyAdded) {
  std::vector<Note> notes;
  for (const auto& [id, pinned, added] : std::vector<std::tuple<std::string, bool, std::int64_t>>{
           {"early", false, 1}, {"late", false, 3}, {"pinned", true, 0}}) {
    notes.emplace_back(
        Note::Fields{.id = id,
                     .pinned = pinned,
                     .pipelineAddedAt = DateTime::fromMicrosecondsSinceEpoch(added)});
  }
  sortPipelineNotes(notes);
  EXPECT_EQ(idsOf(notes), (std::vector<std::string>{"pinned", "late", "early"}));
}

}  // namespace
}  // namespace jotwell
