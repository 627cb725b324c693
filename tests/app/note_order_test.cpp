#include "providers/note_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jotwell {
namespace {

struct Spec {
  std::string id;
  bool pinned = false;
  std::string title;
  std::int64_t created = 0;
  std::int64_t updated = 0;
};

std::vector<Note> notesOf(const std::vector<Spec>& specs) {
  std::vector<Note> notes;
  for (const Spec& spec : specs) {
    notes.emplace_back(
        Note::Fields{.id = spec.id,
                     .title = spec.title,
                     .pinned = spec.pinned,
                     .createdAt = DateTime::fromMicrosecondsSinceEpoch(spec.created),
                     .updatedAt = DateTime::fromMicrosecondsSinceEpoch(spec.updated)});
  }
  return notes;
}

std::vector<std::string> idsOf(const std::vector<Note>& notes) {
  std::vector<std::string> ids;
  for (const Note& note : notes) {
    ids.push_back(note.id());
  }
  return ids;
}

struct SortCase {
  const char* name;
  SortOrder order;
  std::vector<Spec> notes;  // in the notes stream's order
  std::vector<std::string> expected;
};

class SortNotesTest : public testing::TestWithParam<SortCase> {};

TEST_P(SortNotesTest, PinnedFirstThenByTheOrder) {
  std::vector<Note> notes = notesOf(GetParam().notes);
  sortNotes(notes, GetParam().order);
  EXPECT_EQ(idsOf(notes), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, SortNotesTest,
    testing::Values(
        SortCase{"updatedLatestFirst",
                 SortOrder::updatedDesc,
                 {{"old", false, "", 5, 10}, {"new", false, "", 1, 30}, {"mid", false, "", 9, 20}},
                 {"new", "mid", "old"}},
        SortCase{"createdLatestFirst",
                 SortOrder::createdDesc,
                 {{"a", false, "", 5, 10}, {"b", false, "", 1, 30}, {"c", false, "", 9, 20}},
                 {"c", "a", "b"}},
        SortCase{
            "pinnedBeforeEveryUnpinnedNote",
            SortOrder::updatedDesc,
            {{"fresh", false, "", 0, 99}, {"pinOld", true, "", 0, 1}, {"pinNew", true, "", 0, 2}},
            {"pinNew", "pinOld", "fresh"}},
        SortCase{"pinnedZBeforeUnpinnedA",
                 SortOrder::titleAsc,
                 {{"a", false, "Apples"}, {"z", true, "Zebra"}},
                 {"z", "a"}},
        SortCase{"titleIgnoresCase",
                 SortOrder::titleAsc,
                 {{"Z", false, "Zoo"}, {"b", false, "banana"}, {"A", false, "Apple"}},
                 {"A", "b", "Z"}},
        SortCase{"titlesThatDifferInCaseTieAndKeepTheirOrder",
                 SortOrder::titleAsc,
                 {{"1", false, "note"}, {"2", false, "NOTE"}, {"3", false, "Note"}},
                 {"1", "2", "3"}},
        SortCase{
            "titleLowerCasesBeyondAscii",
            SortOrder::titleAsc,
            {{"omega", false, "\u03A9mega"}, {"alpha", false, "\u00C4rger"}, {"b", false, "b"}},
            {"b", "alpha", "omega"}},
        // UTF-16 order: a surrogate pair (U+1F600) sorts before U+FF21, though UTF-8 bytes and
        // code points put it after.
        SortCase{"supplementaryBeforeTheTopOfTheBasicPlane",
                 SortOrder::titleAsc,
                 {{"fullwidth", false, "\uFF41"},
                  {"emoji", false, "\U0001F600"},
                  {"d", false, "\uD7FB"}},
                 {"d", "emoji", "fullwidth"}},
        SortCase{"emptyTitlesFirst",
                 SortOrder::titleAsc,
                 {{"t", false, "x"}, {"e", false, ""}},
                 {"e", "t"}}),
    [](const testing::TestParamInfo<SortCase>& info) { return std::string(info.param.name); });

TEST(TitleSortKeyTest, LowerCasesToUtf16CodeUnits) {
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
