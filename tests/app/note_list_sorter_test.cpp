/*
 * Checks NoteListSorter against fullSort, a stable sort that applies the same comparison to the
 * whole list. NoteListOrderTest pins down each order on small fixed lists. NoteListSorterTest and
 * the random test give one sorter a sequence of versions built by NotesStream, which behaves like
 * the notes stream: a saved note becomes a new version at the front, and untouched notes stay as
 * they were. The sorter is kept across versions, so any state it reuses between calls must still
 * give exactly the full sort's result, compared by id, title, pin and change time.
 */
#include "providers/note_list_sorter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "providers/note_order.h"

namespace jotwell {
namespace {

// A note in brief: created and updated are microseconds since the epoch, and an omitted field
// means unpinned, untitled or time 0.
struct Spec {
  std::string id;
  bool pinned = false;
  std::string title;
  std::int64_t created = 0;
  std::int64_t updated = 0;
};

NoteList listOf(const std::vector<Spec>& specs) {
  // The list is built behind a shared pointer, which is how sorted takes it.
  auto notes = std::make_shared<std::vector<Note>>();
  for (const Spec& spec : specs) {
    notes->emplace_back(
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

class NoteListOrderTest : public testing::TestWithParam<SortCase> {};

TEST_P(NoteListOrderTest, PinnedFirstThenByTheOrder) {
  // A fresh sorter for each case, so no earlier list can affect the result.
  NoteListSorter sorter(GetParam().order);
  EXPECT_EQ(idsOf(*sorter.sorted(listOf(GetParam().notes))), GetParam().expected);
}

// The notes are listed in stream order, so the tie cases also check that the stream's order is
// kept. In the shared-prefix case, "ab" sorts before "ab" plus U+0000, and "short" before "short"
// plus U+0000, so a longer key wins a tie on the shorter key's length even when its extra unit is
// zero; the final B sorts after a only because case is ignored.
INSTANTIATE_TEST_SUITE_P(
    Orders, NoteListOrderTest,
    testing::Values(
        SortCase{"updatedLatestFirst",
                 SortOrder::updatedDesc,
                 {{"old", false, "", 5, 10}, {"new", false, "", 1, 30}, {"mid", false, "", 9, 20}},
                 {"new", "mid", "old"}},
        SortCase{"createdLatestFirst",
                 SortOrder::createdDesc,
                 {{"a", false, "", 5, 10}, {"b", false, "", 1, 30}, {"c", false, "", 9, 20}},
                 {"c", "a", "b"}},
        SortCase{"timesBeforeTheEpoch",
                 SortOrder::createdDesc,
                 {{"before", false, "", -5}, {"epoch", false, "", 0}, {"long", false, "", -9}},
                 {"epoch", "before", "long"}},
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
        // Keys that share their first 32 bytes, and keys that differ only by a trailing U+0000,
        // whose bytes are the zeros that pad the shorter one.
        SortCase{"titlesThatShareTheirFirstSixteenCharacters",
                 SortOrder::titleAsc,
                 {{"b", false, "abcdefghijklmnopB"},
                  {"nul", false, std::string("abcdefghijklmnop\0", 17)},
                  {"a", false, "abcdefghijklmnopa"},
                  {"abNul", false, std::string("ab\0", 3)},
                  {"short", false, "abcdefghijklmnop"},
                  {"ab", false, "ab"}},
                 {"ab", "abNul", "short", "nul", "a", "b"}},
        SortCase{"emptyTitlesFirst",
                 SortOrder::titleAsc,
                 {{"t", false, "x"}, {"e", false, ""}},
                 {"e", "t"}}),
    [](const testing::TestParamInfo<SortCase>& info) { return std::string(info.param.name); });

// The comparison as written, applied to the whole list by a stable sort.
std::vector<Note> fullSort(std::vector<Note> notes, SortOrder order) {
  // Pinned notes come first. Notes with the same pin compare by the order's own key: both times
  // descending, titles ascending on titleSortKey. The stable sort keeps ties in input order.
  std::stable_sort(notes.begin(), notes.end(), [order](const Note& a, const Note& b) {
    if (a.pinned() != b.pinned()) {
      // a goes first exactly when a is the pinned one of the pair.
      return a.pinned();
    }
    switch (order) {
      case SortOrder::updatedDesc:
        return a.updatedAt().microsecondsSinceEpoch() > b.updatedAt().microsecondsSinceEpoch();
      case SortOrder::createdDesc:
        return a.createdAt().microsecondsSinceEpoch() > b.createdAt().microsecondsSinceEpoch();
      case SortOrder::titleAsc:
        return titleSortKey(a.title()) < titleSortKey(b.title());
    }
    // Reached only for an order outside the three cases; such notes compare as equal and keep
    // their input order.
    return false;
  });
  return notes;
}

// Each note's id, title, pin and change time, so that an old version in place of the new one
// shows too.
std::vector<std::string> described(const std::vector<Note>& notes) {
  std::vector<std::string> lines;
  for (const Note& note : notes) {
    lines.push_back(note.id() + " '" + note.title() + "'" + (note.pinned() ? " pinned " : " ") +
                    std::to_string(note.updatedAt().microsecondsSinceEpoch()));
  }
  return lines;
}

// The notes stream as the sorter sees it: a saved note is a new version at the front, every
// other note the very same one.
class NotesStream {
 public:
  // Every fifth note starts pinned, and creation times repeat every seven notes, which makes ties.
  // Change times fall with the index, from 0 down to -23 for 24 titles, so the stream starts
  // newest first.
  explicit NotesStream(const std::vector<std::string>& titles) {
    for (std::size_t i = 0; i < titles.size(); ++i) {
      notes_.emplace_back(Note::Fields{
          .id = std::string("n").append(std::to_string(i)),
          .title = titles[i],
          .pinned = i % 5 == 0,
          .createdAt = DateTime::fromMicrosecondsSinceEpoch(static_cast<std::int64_t>(i % 7)),
          .updatedAt = DateTime::fromMicrosecondsSinceEpoch(-static_cast<std::int64_t>(i))});
    }
  }

  const std::vector<Note>& notes() const { return notes_; }

  void save(const std::string& id, const std::function<void(Note::Fields&)>& change) {
    const auto at = find(id);
    // The fields are copied out before the erase, which invalidates the iterator.
    Note::Fields fields = at->fields();
    notes_.erase(at);
    change(fields);
    add(std::move(fields));
  }
  void add(Note::Fields fields) {
    // The clock starts at 0 and is pre-incremented, so the first saved note gets time 1, later
    // than every initial note's time of 0 or less.
    fields.updatedAt = DateTime::fromMicrosecondsSinceEpoch(++clock_);
    notes_.insert(notes_.begin(), Note(std::move(fields)));
  }
  void remove(const std::string& id) { notes_.erase(find(id)); }
  // The same note at another place, as when the times of unchanged notes tie.
  void move(const std::string& id, std::size_t to) {
    // to is an index into the list after the note is removed, so it may run from 0 to the new
    // size.
    const Note note = *find(id);
    notes_.erase(find(id));
    notes_.insert(notes_.begin() + static_cast<std::ptrdiff_t>(to), note);
  }

 private:
  std::vector<Note>::iterator find(const std::string& id) {
    return std::find_if(notes_.begin(), notes_.end(),
                        [&id](const Note& note) { return note.id() == id; });
  }

  std::vector<Note> notes_;
  std::int64_t clock_ = 0;
};

using Edit = std::function<void(NotesStream&)>;

Edit retitle(std::string id, std::string title) {
  // Each edit is a closure that copies its arguments, so lists of edits can be built before any
  // stream exists.
  return [=](NotesStream& s) { s.save(id, [&](Note::Fields& f) { f.title = title; }); };
}
Edit togglePin(std::string id) {
  return [=](NotesStream& s) { s.save(id, [](Note::Fields& f) { f.pinned = !f.pinned; }); };
}
Edit touch(std::string id) {
  // A save with no change still moves the note to the front with a new change time.
  return [=](NotesStream& s) { s.save(id, [](Note::Fields&) {}); };
}
Edit add(std::string id, std::string title, bool pinned = false) {
  return [=](NotesStream& s) { s.add(Note::Fields{.id = id, .title = title, .pinned = pinned}); };
}
Edit remove(std::string id) {
  return [=](NotesStream& s) { s.remove(id); };
}
Edit move(std::string id, std::size_t to) {
  return [=](NotesStream& s) { s.move(id, to); };
}
Edit all(std::vector<Edit> edits) {
  return [=](NotesStream& s) {
    for (const Edit& edit : edits) {
      edit(s);
    }
  };
}
Edit retitleAll(std::string title) {
  return [=](NotesStream& s) {
    // The ids are copied before any retitle, because each save reorders the stream while the loop
    // runs.
    for (const std::string& id : idsOf(s.notes())) {
      // Each title gets its id appended, so retitleAll("t") makes the titles distinct while they
      // share a prefix.
      retitle(id, title + id)(s);
    }
  };
}
const Edit nothing = [](NotesStream&) {};

// What the sorter is given after an edit: the stream's notes whose title holds `shown`, as a
// search narrows them.
struct Step {
  Edit edit;
  std::string shown = "";
};

struct EditCase {
  const char* name;
  std::vector<Step> steps;
};

// The titles tie by case (budget and Budget, draft and Draft), repeat exactly, include an empty
// one, share a long prefix, and hold characters beyond ASCII and beyond the basic plane.
const std::vector<std::string> kTitles = {"Plan",
                                          "budget",
                                          "Budget",
                                          "review",
                                          "",
                                          "meeting notes",
                                          "Plan",
                                          "zebra",
                                          "\U0001F600 smile",
                                          "\uFF41 wide",
                                          "abcdefghijklmnopq",
                                          "abcdefghijklmnopr",
                                          "garden",
                                          "PLAN b",
                                          "coffee",
                                          "\u00C4rger",
                                          "draft",
                                          "Draft",
                                          "ideas",
                                          "travel",
                                          "list",
                                          "milk",
                                          "bread",
                                          "music"};

class NoteListSorterTest : public testing::TestWithParam<EditCase> {};

TEST_P(NoteListSorterTest, EachVersionIsOrderedAsAFullSortOrdersIt) {
  for (const SortOrder order :
       {SortOrder::updatedDesc, SortOrder::createdDesc, SortOrder::titleAsc}) {
    SCOPED_TRACE(std::string(sortOrderName(order)));
    NotesStream stream(kTitles);
    NoteListSorter sorter(order);
    // The first version is checked before any edit, when the sorter has seen no earlier list.
    ASSERT_EQ(described(*sorter.sorted(std::make_shared<std::vector<Note>>(stream.notes()))),
              described(fullSort(stream.notes(), order)));
    // Every step reuses the same sorter, so each check covers whatever it carries over from the
    // version before.
    for (std::size_t step = 0; step < GetParam().steps.size(); ++step) {
      SCOPED_TRACE("after step " + std::to_string(step));
      GetParam().steps[step].edit(stream);
      std::vector<Note> given;
      // The filter keeps the stream's order, as a search would, so the sorter may be given a
      // shorter or longer list than last time.
      std::copy_if(stream.notes().begin(), stream.notes().end(), std::back_inserter(given),
                   [&](const Note& note) {
                     return note.title().find(GetParam().steps[step].shown) != std::string::npos;
                   });
      ASSERT_EQ(described(*sorter.sorted(std::make_shared<std::vector<Note>>(given))),
                described(fullSort(given, order)));
    }
  }
}

// unchangedNotesMoved reorders notes without changing them, as happens when times tie;
// narrowedAndWidened and emptiedAndFilledAgain change which notes are given, down to none at all.
INSTANTIATE_TEST_SUITE_P(
    Edits, NoteListSorterTest,
    testing::Values(
        EditCase{"changedTitle",
                 {{retitle("n5", "aaa")},
                  {retitle("n10", "zzz")},
                  {retitle("n3", "garden")},
                  {retitle("n3", "")}}},
        EditCase{"pinToggled", {{togglePin("n4")}, {togglePin("n4")}, {togglePin("n0")}}},
        EditCase{"addedAndRemoved",
                 {{add("x1", "middle")},
                  {remove("n0")},
                  {remove("n23")},
                  {add("x2", "Plan", true)},
                  {all({add("x3", "a"), remove("x1"), add("x4", "zz")})}}},
        EditCase{"manyChanged",
                 {{all({retitle("n1", "q"), retitle("n2", "b"), retitle("n7", "Q"), togglePin("n9"),
                        remove("n11"), add("x1", "c"), retitle("n13", "a")})},
                  {retitleAll("t")},
                  {retitleAll("")}}},
        EditCase{"equalTitles",
                 {{all({retitle("n1", "Same"), retitle("n2", "same"), retitle("n3", "SAME")})},
                  {touch("n2")},
                  {touch("n1")},
                  {all({touch("n3"), touch("n2")})}}},
        EditCase{"supplementaryPlaneCharacters",
                 {{retitle("n6", "\U0001F600")},
                  {retitle("n7", "\uFFFF")},
                  {retitle("n12", "\uD7FB")},
                  {retitle("n13", "\U0001F600\U0001F601")},
                  {retitle("n6", "\U00010400")}}},
        EditCase{"unchangedNotesMoved",
                 {{move("n20", 0)}, {move("n0", 23)}, {all({move("n3", 4), move("n9", 1)})}}},
        EditCase{"narrowedAndWidened",
                 {{nothing, "lan"},
                  {nothing, "la"},
                  {retitle("n1", "plan c"), "lan"},
                  {nothing},
                  {nothing, "no note holds this"},
                  {add("x1", "new")}}},
        EditCase{
            "emptiedAndFilledAgain",
            {{nothing, "no note holds this"}, {add("x1", "b"), "no note holds this"}, {nothing}}}),
    [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST(NoteListSorterRandomEditsTest, EachVersionIsOrderedAsAFullSortOrdersIt) {
  const std::vector<std::string> titles = {
      "a", "A", "b", "", "\U0001F600", "\uFF41", "abcdefghijklmnopq", "abcdefghijklmnopr"};
  // A fixed seed makes the 300 steps the same on every run, so a failure can be replayed.
  std::mt19937 random(11);
  const auto pick = [&random](std::size_t count) {
    // count must be at least 1; the callers check for an empty list before picking from ids.
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
  };
  for (const SortOrder order :
       {SortOrder::updatedDesc, SortOrder::createdDesc, SortOrder::titleAsc}) {
    SCOPED_TRACE(std::string(sortOrderName(order)));
    NotesStream stream(kTitles);
    NoteListSorter sorter(order);
    int added = 0;
    for (int step = 0; step < 300; ++step) {
      const std::vector<std::string> ids = idsOf(stream.notes());
      const std::string id = ids.empty() ? "" : ids[pick(ids.size())];
      // With no notes left only adding is possible, so an empty stream always takes case 0.
      switch (ids.empty() ? 0 : pick(5)) {
        case 0:
          // About one added note in four starts pinned.
          add(std::string("x").append(std::to_string(++added)), titles[pick(titles.size())],
              pick(4) == 0)(stream);
          break;
        case 1:
          remove(id)(stream);
          break;
        case 2:
          retitle(id, titles[pick(titles.size())])(stream);
          break;
        case 3:
          togglePin(id)(stream);
          break;
        case 4:
          // The target ranges over the old size, which after the note's removal still reaches the
          // end of the list.
          move(id, pick(ids.size()))(stream);
          break;
      }
      ASSERT_EQ(described(*sorter.sorted(std::make_shared<std::vector<Note>>(stream.notes()))),
                described(fullSort(stream.notes(), order)))
          << "step " << step;
    }
  }
}

}  // namespace
}  // namespace jotwell
