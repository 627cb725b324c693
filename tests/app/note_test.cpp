/*
 * Checks how Note reads from and writes to a document map. fromFirestore gives missing or null
 * fields their defaults, and takes createdAt and updatedAt from the clock when absent. It reads
 * the pipeline stage only when pipelineAddedAt is present, and throws DocumentFieldError naming
 * the first wrong-kind field in a fixed reading order. toFirestore writes all twelve keys, with
 * null for absent values, and reads back equal. It throws std::out_of_range for times a Timestamp
 * cannot hold. ScopedClock pins the clock so the time defaults are predictable.
 */
#include "models/note.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "models/document_fields.h"
#include "tests/app/support/scoped_clock.h"

namespace jotwell {
namespace {

using jw::channels::List;
using jw::channels::Map;
using jw::channels::Timestamp;
using jw::channels::Value;

constexpr std::int64_t kNoon = 1'700'000'000'000'000;  // 2023-11-14 22:13:20 UTC
// Its presence alone puts a note on the board; the value itself is never checked.
const Timestamp kAddedAt{1'600'000'000, 0};

DateTime at(std::int64_t micros) {
  return DateTime::fromMicrosecondsSinceEpoch(micros);
}

// The first failing field of a document, or "" when it reads.
std::string failingField(const Map& data) {
  try {
    Note::fromFirestore("n1", data);
    return "";
  } catch (const DocumentFieldError& e) {
    // Only DocumentFieldError is caught; any other exception escapes and fails the calling test.
    return e.field();
  }
}

// Every field holds a non-default value, so a round trip would reveal any field dropped or
// altered; reminderAt carries sub-second microseconds to exercise the nanosecond conversion.
Note fullNote() {
  return Note(Note::Fields{
      .id = "8f14e45f-ceea-467a-9575-3b6b1c1d0a3e",
      .title = "Trip",
      .body = "Pack\nbags",
      .type = NoteType::checklist,
      .items = {{"a1", "Passport", true}, {"a2", "Tickets", false}},
      .tags = {"travel", "2024"},
      .folderId = "Fq3kL0p9ZxYw1bC2dE4f",
      .reminderAt = at(kNoon + 123'456),
      .pinned = true,
      .pipelineAddedAt = at(-86'400'000'001),  // before the epoch, odd microseconds
      .pipelineStage = PipelineStage::finalStages,
      .createdAt = at(kNoon - 5),
      .updatedAt = at(kNoon),
  });
}

TEST(NoteReadTest, MissingFieldsTakeTheirDefaults) {
  // The clock matters because a document without createdAt takes the current time.
  testing::ScopedClock clock(kNoon);
  const Map data{{"title", "Only a title"}, {"updatedAt", Timestamp{1'000, 5'000}}};

  const Note note = Note::fromFirestore("n1", data);

  // Timestamp{1'000, 5'000} becomes 1'000 × 1'000'000 plus 5'000 / 1'000, that is 1'000'000'005
  // microseconds.
  EXPECT_EQ(note.fields(), (Note::Fields{.id = "n1",
                                         .title = "Only a title",
                                         .createdAt = at(kNoon),
                                         .updatedAt = at(1'000'000'005)}));
  // Moving the clock by 7 microseconds changes createdAt on the next read, so the default is taken
  // at read time.
  clock.set(kNoon + 7);
  EXPECT_EQ(Note::fromFirestore("n1", data).createdAt(), at(kNoon + 7));
}

TEST(NoteReadTest, NullCountsAsMissing) {
  testing::ScopedClock clock(kNoon);
  // All twelve keys are null, and the note equals one holding only its id and clock-stamped times.
  const Map data{{"title", nullptr},         {"body", nullptr},      {"type", nullptr},
                 {"items", nullptr},         {"tags", nullptr},      {"folderId", nullptr},
                 {"reminderAt", nullptr},    {"pinned", nullptr},    {"pipelineAddedAt", nullptr},
                 {"pipelineStage", nullptr}, {"createdAt", nullptr}, {"updatedAt", nullptr}};

  EXPECT_EQ(Note::fromFirestore("n1", data).fields(),
            (Note::Fields{.id = "n1", .createdAt = at(kNoon), .updatedAt = at(kNoon)}));
}

TEST(NoteReadTest, ReadsTheStageOnlyOnTheBoard) {
  struct Case {
    const char* name;
    bool onBoard;
    Value stage;
    std::optional<PipelineStage> expected;
  };
  // On the board, any value that is not an exact stage id falls back to ideas rather than failing,
  // including labels, capitals, empty and null. Off the board even a number is ignored.
  const Case cases[] = {
      {"id off the board", false, "in_progress", std::nullopt},
      {"wrong kind off the board", false, 5, std::nullopt},
      {"id on the board", true, "in_progress", PipelineStage::inProgress},
      {"label", true, "In Progress", PipelineStage::ideas},
      {"id in capitals", true, "IDEAS", PipelineStage::ideas},
      {"empty", true, "", PipelineStage::ideas},
      {"null", true, nullptr, PipelineStage::ideas},
      {"last stage", true, "complete", PipelineStage::complete},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Map data{{"pipelineStage", c.stage}};
    if (c.onBoard) {
      // Without pipelineAddedAt the stage is dropped, whatever it holds.
      data.set("pipelineAddedAt", kAddedAt);
    }
    const Note note = Note::fromFirestore("n1", data);
    EXPECT_EQ(note.pipelineStage(), c.expected);
    EXPECT_EQ(note.pipelineAddedAt().has_value(), c.onBoard);
  }
}

TEST(NoteReadTest, TypeIsChecklistOnlyForThatExactText) {
  // Only the exact lower-case string selects a checklist; other strings, numbers and lists read as
  // a plain note without an error.
  const std::pair<Value, NoteType> cases[] = {
      {"checklist", NoteType::checklist},
      {"Checklist", NoteType::note},
      {"note", NoteType::note},
      {1, NoteType::note},
      {List{"checklist"}, NoteType::note},
  };
  for (const auto& [stored, expected] : cases) {
    EXPECT_EQ(Note::fromFirestore("n1", Map{{"type", stored}}).type(), expected);
  }
}

TEST(NoteReadTest, ReadsEntriesInOrderWithTheirDefaults) {
  // Null text becomes empty and missing done becomes false; the extra key x is ignored and the
  // list order is kept.
  const Map data{{"items", List{Map{{"id", "e1"}, {"text", nullptr}},
                                Map{{"done", true}, {"id", "e2"}, {"text", "Milk"}, {"x", 1}}}}};

  const Note note = Note::fromFirestore("n1", data);

  EXPECT_EQ(note.items(), (std::vector<ChecklistItem>{{"e1", "", false}, {"e2", "Milk", true}}));
}

TEST(NoteReadTest, NamesTheFirstFieldOfAnotherKindInReadingOrder) {
  struct Case {
    Map data;
    const char* field;
  };
  // Each document holds one wrong-kind value, named by its path with list indexes and entry keys.
  // Unlike other entry fields, a missing or null entry id fails. A stage of the wrong kind fails
  // only on the board, and a Timestamp at kTimestampEndSeconds fails as updatedAt.
  const Case cases[] = {
      {Map{{"title", 1}}, "title"},
      {Map{{"body", 2.5}}, "body"},
      {Map{{"items", Map{}}}, "items"},
      {Map{{"items", List{"not a map"}}}, "items[0]"},
      {Map{{"items", List{Map{{"id", "e1"}}, Map{{"text", "no id"}}}}}, "items[1].id"},
      {Map{{"items", List{Map{{"id", nullptr}}}}}, "items[0].id"},
      {Map{{"items", List{Map{{"id", 7}}}}}, "items[0].id"},
      {Map{{"items", List{Map{{"id", "e1"}, {"done", "no"}}}}}, "items[0].done"},
      {Map{{"tags", List{"ok", 3}}}, "tags[1]"},
      {Map{{"folderId", 3}}, "folderId"},
      {Map{{"reminderAt", "2024-01-01"}}, "reminderAt"},
      {Map{{"pinned", "yes"}}, "pinned"},
      {Map{{"pipelineAddedAt", kAddedAt}, {"pipelineStage", true}}, "pipelineStage"},
      {Map{{"createdAt", 0}}, "createdAt"},
      {Map{{"updatedAt", Timestamp{kTimestampEndSeconds, 0}}}, "updatedAt"},
      // Reading order, not the order of the document's keys.
      {Map{{"title", 1}, {"pipelineAddedAt", "x"}}, "pipelineAddedAt"},
      {Map{{"pinned", "x"}, {"body", 2}}, "body"},
      {Map{{"updatedAt", "x"}, {"items", List{Map{}}}, {"title", 3}}, "title"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(failingField(c.data), c.field);
  }
}

TEST(NoteWriteTest, WritesTwelveKeysInOrderWithNullsForAbsentValues) {
  const Note note(Note::Fields{.id = "n1",
                               .title = "T",
                               .tags = {"a"},
                               .createdAt = at(1'000'000),
                               .updatedAt = at(2'000'001)});

  // Absent optionals are written as null rather than left out. updatedAt at 2'000'001 microseconds
  // becomes Timestamp{2, 1000}: 2 seconds and 1 microsecond as 1'000 nanoseconds.
  const Map expected{{"title", "T"},
                     {"body", ""},
                     {"type", "note"},
                     {"items", List{}},
                     {"tags", List{"a"}},
                     {"folderId", nullptr},
                     {"reminderAt", nullptr},
                     {"pinned", false},
                     {"pipelineAddedAt", nullptr},
                     {"pipelineStage", nullptr},
                     {"createdAt", Timestamp{1, 0}},
                     {"updatedAt", Timestamp{2, 1000}}};
  EXPECT_EQ(note.toFirestore(), expected);
}

TEST(NoteWriteTest, WritesEveryFieldAndReadsBackUnchanged) {
  const Note note = fullNote();
  const Map data = note.toFirestore();

  // Entries are written as maps with the keys id, text and done.
  EXPECT_EQ(*data.find("items"),
            Value(List{Map{{"id", "a1"}, {"text", "Passport"}, {"done", true}},
                       Map{{"id", "a2"}, {"text", "Tickets"}, {"done", false}}}));
  EXPECT_EQ(*data.find("type"), Value("checklist"));
  EXPECT_EQ(*data.find("pipelineStage"), Value("final_stages"));
  // kNoon plus 123'456 microseconds gives 1'700'000'000 seconds and 123'456'000 nanoseconds.
  EXPECT_EQ(*data.find("reminderAt"), Value(Timestamp{1'700'000'000, 123'456'000}));
  // Equality covers every field, including the negative pipelineAddedAt with its odd microseconds.
  EXPECT_EQ(Note::fromFirestore(note.id(), data), note);
}

TEST(NoteWriteTest, WritesAStageOffTheBoardAsHeldAndReadsItBackWithout) {
  Note::Fields fields = fullNote().fields();
  // Only pipelineAddedAt is cleared, so the stage is still written but is dropped on reading
  // because the note is off the board.
  fields.pipelineAddedAt.reset();
  const Note note{fields};
  const Map data = note.toFirestore();

  EXPECT_EQ(*data.find("pipelineStage"), Value("final_stages"));
  EXPECT_EQ(*data.find("pipelineAddedAt"), Value(nullptr));
  EXPECT_EQ(Note::fromFirestore(note.id(), data).pipelineStage(), std::nullopt);
}

TEST(NoteWriteTest, FailsForADateTimeATimestampCannotHold) {
  Note::Fields fields = fullNote().fields();
  // kTimestampEndSeconds expressed in microseconds is a time the Timestamp cannot hold, so the
  // write throws instead of producing a stored value.
  fields.reminderAt = at(kTimestampEndSeconds * 1'000'000);
  EXPECT_THROW(Note{fields}.toFirestore(), std::out_of_range);
}

TEST(ChecklistItemTest, CopyWithReplacesOnlyWhatIsGiven) {
  const ChecklistItem item{"e1", "Milk", false};
  // With no arguments copyWith returns an equal item; each given member replaces only itself.
  EXPECT_EQ(item.copyWith(), item);
  EXPECT_EQ(item.copyWith({.text = "Bread"}), (ChecklistItem{"e1", "Bread", false}));
  EXPECT_EQ(item.copyWith({.done = true}), (ChecklistItem{"e1", "Milk", true}));
}

TEST(PipelineStageTest, FindsStagesByTheirExactId) {
  // Every stage round-trips through its id. The lookup is exact, so other capitalisation, camel
  // case and an absent id find nothing, while label() gives the display text.
  for (PipelineStage stage : PipelineStage::values()) {
    EXPECT_EQ(PipelineStage::fromId(stage.id()), stage);
  }
  EXPECT_EQ(PipelineStage::fromId("Complete"), std::nullopt);
  EXPECT_EQ(PipelineStage::fromId("inProgress"), std::nullopt);
  EXPECT_EQ(PipelineStage::fromId(std::nullopt), std::nullopt);
  EXPECT_EQ(PipelineStage(PipelineStage::inProgress).label(), "In Progress");
}

}  // namespace
}  // namespace jotwell
