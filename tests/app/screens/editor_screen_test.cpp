#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/toolkit/material/chips/chips.h"
#include "platform/toolkit/material/selection/checkbox.h"
#include "platform/toolkit/widgets/editing/text_field.h"
#include "providers/folders_provider.h"
#include "screens/editor_screen.h"
#include "services/notes_service.h"
#include "tests/app/support/app_screen_fixture.h"
#include "tests/app/support/scoped_clock.h"
#include "tests/platform/toolkit/widgets/keyboard_input.h"

namespace jotwell {
namespace {

namespace icons = jw::ui::icons;
using jw::ui::testing::Finder;
using jw::ui::testing::press;
using jw::ui::testing::type;
using ::testing::ElementsAre;

constexpr std::int64_t kSecond = 1'000'000;
constexpr std::int64_t kNow = 1'734'000'000 * kSecond;

DateTime at(std::int64_t micros) {
  return DateTime::fromMicrosecondsSinceEpoch(micros);
}

Note existing(Note::Fields fields) {
  if (fields.id.empty()) {
    fields.id = "n1";
  }
  fields.createdAt = at(kNow - 3600 * kSecond);
  fields.updatedAt = fields.createdAt;
  return Note(std::move(fields));
}

std::vector<std::string> textsOf(const std::vector<ChecklistItem>& items) {
  std::vector<std::string> texts;
  for (const ChecklistItem& item : items) {
    texts.push_back(item.text);
  }
  return texts;
}

class EditorScreenTest : public testing::AppScreenFixture {
 protected:
  void open(std::optional<Note> note, NoteType type = NoteType::note) {
    push([note, type] { return jw::ui::Control(EditorScreen{.note = note, .type = type}); });
  }
  Finder nth(const Finder& finder, std::size_t index) {
    return testing::nthOf(tester, finder, index);
  }
  static Finder field(const std::string& text) { return testing::fieldHolding(text); }
  Finder textField(std::size_t index) { return nth(Finder::type<jw::ui::TextField>(), index); }
  void typeInto(const Finder& field, const std::string& text) {
    tester.tap(field);
    type(tester, text);
  }
  // Leaves by the back arrow and runs until the editor has closed (or the limit has passed).
  bool leaveAndWaitForClose() {
    tester.tap(Finder::icon(icons::arrow_back));
    return runUntil([&] { return pagesShown() == 0; });
  }
  // Runs the cloud a little, for writes that should not happen.
  void letTheCloudRun() {
    cloud.runUntil([] { return false; }, std::chrono::milliseconds(100));
  }

  testing::ScopedClock clock{kNow};
};

// The three ways out: each saves first.
struct WayOut {
  const char* name;
  void (*leave)(jw::ui::testing::ScreenTester&);
};
const WayOut kWaysOut[] = {
    {"back arrow", [](auto& t) { t.tap(Finder::icon(icons::arrow_back)); }},
    {"Save button", [](auto& t) { t.tap(Finder::text("Save")); }},
    {"Escape", [](auto& t) { press(t, jw::ui::keys::escape); }},
};

TEST_F(EditorScreenTest, LeavingABlankNewNoteOrAnUnchangedNoteWritesNothingAndCloses) {
  for (const WayOut& way : kWaysOut) {
    SCOPED_TRACE(way.name);
    open(std::nullopt);
    EXPECT_TRUE(tester.exists(Finder::text("New")));
    way.leave(tester);
    tester.settle();
    EXPECT_EQ(pagesShown(), 0u);

    // Blanks and line breaks only, with tags, the pin and a place on the board: still blank.
    open(std::nullopt);
    typeInto(textField(0), "   ");
    typeInto(textField(1), " \n\t\n ");
    typeInto(textField(2), "work");
    press(tester, jw::ui::keys::enter);
    tester.tap(Finder::icon(icons::push_pin_outlined));
    tester.tap(Finder::icon(icons::add_task));
    way.leave(tester);
    tester.settle();
    EXPECT_EQ(pagesShown(), 0u);

    // A new checklist opens with one empty entry; left untouched it is blank.
    open(std::nullopt, NoteType::checklist);
    way.leave(tester);
    tester.settle();
    EXPECT_EQ(pagesShown(), 0u);

    open(existing({.title = "Groceries", .body = "milk"}));
    EXPECT_TRUE(tester.exists(Finder::text("Edit")));
    way.leave(tester);
    tester.settle();
    EXPECT_EQ(pagesShown(), 0u);
  }
  letTheCloudRun();
  EXPECT_EQ(noteWrites(), 0u);
}

TEST_F(EditorScreenTest, ANewNoteIsWrittenWithItsTitleTrimmedAndItsBodyAsTyped) {
  for (const WayOut& way : kWaysOut) {
    SCOPED_TRACE(way.name);
    const std::size_t before = noteWrites();
    clock.set(kNow);
    open(std::nullopt);
    typeInto(textField(0), "  Shopping  ");
    typeInto(textField(1), "  eggs ");
    press(tester, jw::ui::keys::enter);
    press(tester, jw::ui::keys::enter);
    clock.set(kNow + 5 * kSecond);
    way.leave(tester);
    ASSERT_TRUE(runUntil([&] { return pagesShown() == 0; }));
    EXPECT_EQ(noteWrites(), before + 1);
  }
  ASSERT_TRUE(runUntil([&] { return storedNotes().size() == 3; }));
  for (const Note& note : storedNotes()) {
    EXPECT_EQ(note.title(), "Shopping");
    EXPECT_EQ(note.body(), "  eggs \n\n");
    EXPECT_EQ(note.type(), NoteType::note);
    EXPECT_EQ(note.createdAt(), at(kNow));
    EXPECT_EQ(note.updatedAt(), at(kNow + 5 * kSecond));
    EXPECT_EQ(note.id().size(), 36u);
  }
}

TEST_F(EditorScreenTest, AClickIntoTheTitleOfAnExistingNoteMakesItDirty) {
  open(existing({.title = "Plan", .tags = {"a"}, .folderId = "gone", .pinned = true}));
  tester.tap(textField(0));
  clock.set(kNow + 9 * kSecond);
  ASSERT_TRUE(leaveAndWaitForClose());
  ASSERT_TRUE(runUntil([&] { return stored("n1").has_value(); }));
  const Note note = *stored("n1");
  EXPECT_EQ(note.updatedAt(), at(kNow + 9 * kSecond));
  EXPECT_EQ(note.createdAt(), at(kNow - 3600 * kSecond));
  // Everything else comes back as it was, the unknown folder included.
  EXPECT_EQ(note.title(), "Plan");
  EXPECT_THAT(note.tags(), ElementsAre("a"));
  EXPECT_EQ(note.folderId(), "gone");
  EXPECT_TRUE(note.pinned());
}

TEST_F(EditorScreenTest, AFailedWriteShowsWhyAndKeepsTheEditorOpenUntilAWriteSucceeds) {
  cloud.backend().refuseCommits("permission-denied");
  open(existing({.title = "Plan"}));
  typeInto(textField(0), "!");
  tester.tap(Finder::text("Save"));
  ASSERT_TRUE(runUntil([&] { return tester.exists(Finder::textContaining("Save failed: ")); }));
  EXPECT_EQ(pagesShown(), 1u);
  EXPECT_TRUE(tester.exists(Finder::text("Save")));  // ready again

  cloud.backend().acceptCommits();
  ASSERT_TRUE(leaveAndWaitForClose());
  ASSERT_TRUE(runUntil([&] { return stored("n1").has_value(); }));
  EXPECT_EQ(stored("n1")->title(), "Plan!");
}

TEST_F(EditorScreenTest, LeavingAgainWhileAWriteRunsClosesAtOnceAndTheWriteGoesOn) {
  cloud.setBackendReachable(false);
  open(existing({.title = "Plan"}));
  typeInto(textField(0), "!");
  tester.tap(Finder::text("Save"));
  EXPECT_TRUE(tester.exists(Finder::text("Saving...")));
  EXPECT_FALSE(tester.isEnabled(Finder::text("Saving...")));
  tester.tap(Finder::text("Saving..."));
  EXPECT_EQ(pagesShown(), 1u);

  tester.tap(Finder::icon(icons::arrow_back));
  tester.settle();
  EXPECT_EQ(pagesShown(), 0u);
  cloud.setBackendReachable(true);
  ASSERT_TRUE(runUntil([&] { return noteWrites() == 1 && stored("n1").has_value(); }));
  EXPECT_EQ(stored("n1")->title(), "Plan!");
}

TEST_F(EditorScreenTest, AnEditMadeWhileAWriteRunsIsWrittenBeforeTheEditorCloses) {
  cloud.setBackendReachable(false);
  open(existing({.title = "Plan"}));
  typeInto(textField(0), "!");
  tester.tap(Finder::text("Save"));
  tester.tap(Finder::icon(icons::push_pin_outlined));  // not part of the running write
  EXPECT_TRUE(tester.exists(Finder::icon(icons::push_pin)));
  cloud.setBackendReachable(true);
  ASSERT_TRUE(runUntil([&] { return pagesShown() == 0; }));
  EXPECT_EQ(noteWrites(), 2u);
  ASSERT_TRUE(runUntil([&] { return stored("n1") && stored("n1")->pinned(); }));
  EXPECT_EQ(stored("n1")->title(), "Plan!");
}

TEST_F(EditorScreenTest, ConvertingSplitsTheBodyIntoEntriesAndJoinsThemBack) {
  open(existing({.title = "Shop", .body = "Buy milk\n\n  eggs  "}));
  tester.tap(Finder::icon(icons::checklist));
  EXPECT_FALSE(tester.exists(Finder::text("Write something...")));
  EXPECT_TRUE(tester.exists(Finder::text("Add item")));
  EXPECT_TRUE(tester.exists(Finder::icon(icons::notes)));
  // Leaving now writes the checklist with the old body kept.
  ASSERT_TRUE(leaveAndWaitForClose());
  ASSERT_TRUE(runUntil([&] { return stored("n1").has_value(); }));
  Note note = *stored("n1");
  EXPECT_EQ(note.type(), NoteType::checklist);
  EXPECT_THAT(textsOf(note.items()), ElementsAre("Buy milk", "eggs"));
  EXPECT_EQ(note.body(), "Buy milk\n\n  eggs  ");
  EXPECT_FALSE(note.items()[0].done);

  // Back to a note: entries of blanks stay as lines, empty entries go, ticks are lost.
  open(existing(
      {.title = "Shop",
       .type = NoteType::checklist,
       .items = {
           {"a", "Milk", true}, {"b", "   ", false}, {"c", "", false}, {"d", "eggs", false}}}));
  tester.tap(Finder::icon(icons::notes));
  EXPECT_TRUE(tester.exists(field("Milk\n   \neggs")));
  ASSERT_TRUE(leaveAndWaitForClose());
  ASSERT_TRUE(runUntil([&] { return stored("n1")->type() == NoteType::note; }));
  note = *stored("n1");
  EXPECT_EQ(note.body(), "Milk\n   \neggs");
  EXPECT_TRUE(note.items().empty());
}

TEST_F(EditorScreenTest, ABlankBodyConvertsToOneEmptyEntryThatTakesTheFocus) {
  open(existing({.title = "Shop", .body = " \n \n"}));
  tester.tap(Finder::icon(icons::checklist));
  tester.settle();
  EXPECT_THAT(tester.findAll(Finder::text("Item")), ::testing::SizeIs(1));
  type(tester, "bread");
  EXPECT_TRUE(tester.exists(field("bread")));
}

TEST_F(EditorScreenTest, ChecklistEntriesAreWrittenWhenTheirTextIsNotBlank) {
  open(std::nullopt, NoteType::checklist);
  type(tester, "Milk");  // the first entry has the focus
  press(tester, jw::ui::keys::enter);
  tester.settle();
  type(tester, "   ");
  tester.tap(Finder::text("Add item"));
  tester.settle();
  type(tester, " eggs ");
  tester.tap(nth(Finder::type<jw::ui::Checkbox>(), 0));
  ASSERT_TRUE(leaveAndWaitForClose());
  ASSERT_TRUE(runUntil([&] { return storedNotes().size() == 1; }));
  const Note note = storedNotes().front();
  EXPECT_EQ(note.type(), NoteType::checklist);
  EXPECT_THAT(textsOf(note.items()), ElementsAre("Milk", " eggs "));
  EXPECT_TRUE(note.items()[0].done);
  EXPECT_EQ(note.title(), "");
}

TEST_F(EditorScreenTest, EnterInAnEntryAppendsAnEmptyEntryAtTheEndAndMovesTheFocusThere) {
  open(existing({.type = NoteType::checklist,
                 .items = {{"a", "A", false}, {"b", "B", false}, {"c", "C", false}}}));
  tester.tap(field("B"));
  press(tester, jw::ui::keys::enter);
  tester.settle();
  type(tester, "D");
  ASSERT_TRUE(leaveAndWaitForClose());
  ASSERT_TRUE(runUntil([&] { return stored("n1").has_value(); }));
  EXPECT_THAT(textsOf(stored("n1")->items()), ElementsAre("A", "B", "C", "D"));
}

TEST_F(EditorScreenTest, EntriesMoveByTheirHandleAndAreRemovedByTheirButton) {
  open(existing({.type = NoteType::checklist,
                 .items = {{"a", "A", false}, {"b", "B", true}, {"c", "C", false}}}));
  tester.drag(nth(Finder::icon(icons::drag_indicator), 0), {0, 150});  // A below C
  tester.settle();
  tester.drag(nth(Finder::icon(icons::drag_indicator), 2), {0, -150});  // A above B
  tester.settle();
  tester.tap(nth(Finder::icon(icons::close), 2));  // C
  tester.settle();
  EXPECT_THAT(tester.findAll(Finder::icon(icons::drag_indicator)), ::testing::SizeIs(2));
  ASSERT_TRUE(leaveAndWaitForClose());
  ASSERT_TRUE(runUntil([&] { return stored("n1").has_value(); }));
  const std::vector<ChecklistItem> items = stored("n1")->items();
  EXPECT_EQ(items, (std::vector<ChecklistItem>{{"a", "A", false}, {"b", "B", true}}));
}

TEST_F(EditorScreenTest, TagsAreAddedTrimmedOnceEachAndDeletedWithTheirTwins) {
  open(existing({.title = "T", .tags = {"work", "home", "work"}}));
  EXPECT_THAT(tester.findAll(Finder::text("work")), ::testing::SizeIs(2));
  tester.tap(nth(Finder::icon(icons::close), 0));  // the first chip's delete control
  tester.settle();
  EXPECT_FALSE(tester.exists(Finder::text("work")));

  typeInto(textField(2), "  home  ");
  press(tester, jw::ui::keys::enter);  // already there: only clears the field
  EXPECT_TRUE(tester.exists(Finder::text("Add tag")));
  type(tester, "Home");
  tester.tap(nth(Finder::icon(icons::add), 0));
  type(tester, " ");
  press(tester, jw::ui::keys::enter);
  ASSERT_TRUE(leaveAndWaitForClose());
  ASSERT_TRUE(runUntil([&] { return stored("n1").has_value(); }));
  EXPECT_THAT(stored("n1")->tags(), ElementsAre("home", "Home"));
}

TEST_F(EditorScreenTest, ABlankTagOrAnExistingTagLeavesTheEditorClean) {
  open(existing({.title = "T", .tags = {"work"}}));
  typeInto(textField(2), "work");
  tester.tap(nth(Finder::icon(icons::add), 0));
  type(tester, "  ");
  tester.tap(nth(Finder::icon(icons::add), 0));
  tester.tap(Finder::text("Save"));
  tester.settle();
  EXPECT_EQ(pagesShown(), 0u);
  letTheCloudRun();
  EXPECT_EQ(noteWrites(), 0u);
}

TEST_F(EditorScreenTest, ThePipelineButtonShowsTheStagesAndASelectedChipStaysSelected) {
  open(existing({.title = "Idea",
                 .pipelineAddedAt = at(kNow - 100 * kSecond),
                 .pipelineStage = PipelineStage::planning}));
  EXPECT_TRUE(tester.exists(Finder::text("Pipeline stage")));
  tester.tap(Finder::text("Planning"));  // already selected: stays, and the editor is dirty
  tester.settle();
  const auto selected = [&](const char* label) {
    for (jw::ui::Element* chip : tester.findAll(Finder::type<jw::ui::ChoiceChip>())) {
      if (chip->control().as<jw::ui::ChoiceChip>().label == label) {
        return chip->control().as<jw::ui::ChoiceChip>().selected;
      }
    }
    return false;
  };
  EXPECT_TRUE(selected("Planning"));
  ASSERT_TRUE(leaveAndWaitForClose());
  EXPECT_EQ(noteWrites(), 1u);

  open(existing({.title = "Idea",
                 .pipelineAddedAt = at(kNow - 100 * kSecond),
                 .pipelineStage = PipelineStage::planning}));
  tester.tap(Finder::icon(icons::task_alt));
  EXPECT_FALSE(tester.exists(Finder::text("Pipeline stage")));
  clock.set(kNow + 42 * kSecond);
  tester.tap(Finder::icon(icons::add_task));
  EXPECT_TRUE(selected("Ideas"));
  clock.set(kNow + 50 * kSecond);
  ASSERT_TRUE(leaveAndWaitForClose());
  ASSERT_TRUE(runUntil(
      [&] { return noteWrites() == 2 && stored("n1") && stored("n1")->pipelineAddedAt(); }));
  EXPECT_EQ(stored("n1")->pipelineAddedAt(), at(kNow + 42 * kSecond));
  EXPECT_EQ(stored("n1")->pipelineStage(), PipelineStage::ideas);
}

TEST_F(EditorScreenTest, AnUnknownFolderShowsNoFolderAndIsKeptUnlessAnotherIsPicked) {
  const std::string folderId =
      cloud.wait(scope.read(notesServiceProvider)->createFolder("Recipes"));
  ASSERT_TRUE(runUntil([&] {
    const auto folders = scope.read(foldersStreamProvider);
    return folders.valueOrNull() != nullptr && (*folders.valueOrNull())->size() == 1;
  }));
  open(existing({.title = "Soup", .folderId = folderId}));
  EXPECT_TRUE(tester.exists(Finder::text("Recipes")));
  tester.tap(Finder::text("Recipes"));
  tester.tap(nth(Finder::text("No folder"), 0));
  ASSERT_TRUE(leaveAndWaitForClose());
  ASSERT_TRUE(runUntil([&] { return stored("n1").has_value(); }));
  EXPECT_EQ(stored("n1")->folderId(), std::nullopt);

  open(existing({.id = "n2", .title = "Stew", .folderId = "deleted"}));
  EXPECT_TRUE(tester.exists(Finder::text("No folder")));
  typeInto(textField(0), "!");
  ASSERT_TRUE(leaveAndWaitForClose());
  ASSERT_TRUE(runUntil([&] { return stored("n2").has_value(); }));
  EXPECT_EQ(stored("n2")->folderId(), "deleted");
}

TEST_F(EditorScreenTest, DeletingAsksFirstAndClosesWithoutWritingTheNoteAgain) {
  cloud.wait(scope.read(notesServiceProvider)->upsertNote(existing({.title = "Old"})));
  ASSERT_TRUE(runUntil([&] { return stored("n1").has_value(); }));
  open(existing({.title = "Old"}));
  typeInto(textField(0), " edited");
  tester.tap(Finder::icon(icons::delete_outline));
  tester.settle();
  EXPECT_TRUE(tester.exists(Finder::text("Delete this note?")));
  EXPECT_TRUE(tester.exists(Finder::text("This cannot be undone.")));
  tester.tap(Finder::text("Cancel"));
  tester.settle();
  EXPECT_FALSE(tester.exists(Finder::text("Delete this note?")));
  tester.tap(Finder::icon(icons::delete_outline));
  tester.settle();
  tester.tapAt({5, 5});  // outside the dialog
  tester.settle();
  EXPECT_EQ(pagesShown(), 1u);

  cloud.backend().refuseCommits("permission-denied");
  tester.tap(Finder::icon(icons::delete_outline));
  tester.settle();
  tester.tap(Finder::text("Delete"));
  ASSERT_TRUE(runUntil([&] { return tester.exists(Finder::textContaining("Delete failed: ")); }));
  EXPECT_EQ(pagesShown(), 1u);

  cloud.backend().acceptCommits();
  tester.tap(Finder::icon(icons::delete_outline));
  tester.settle();
  tester.tap(Finder::text("Delete"));
  ASSERT_TRUE(runUntil([&] { return pagesShown() == 0; }));
  ASSERT_TRUE(runUntil([&] { return !stored("n1").has_value(); }));
  letTheCloudRun();
  EXPECT_EQ(noteWrites(), 2u);  // the first write and the delete
}

// The editor for a note and for a checklist, light and dark, at ratio 1.0 and 1.5: the page fits
// the window with its Save button in view, and the pictures go to $JW_SCREEN_PICTURES when set.
struct Look {
  jw::ui::ThemeMode mode;
  double ratio;
};

class EditorScreenLook : public testing::AppScreenFixture,
                         public ::testing::WithParamInterface<Look> {
 protected:
  EditorScreenLook()
      : AppScreenFixture({.width = 420, .height = 760, .devicePixelRatio = GetParam().ratio}) {}
  void SetUp() override {
    cloud.createUser();
    showFrame(GetParam().mode);
  }
  void picture(const std::string& name) {
    tester.settle();
    const jw::ui::Rect save = tester.rectOf(Finder::text("Save"));
    EXPECT_GT(save.top, 600);
    EXPECT_LT(save.bottom, 760);
    if (const char* folder = std::getenv("JW_SCREEN_PICTURES")) {
      const Look look = GetParam();
      const std::string file = std::string(folder) + "/editor-" + name +
                               (look.mode == jw::ui::ThemeMode::dark ? "-dark" : "-light") +
                               (look.ratio > 1 ? "@1.5" : "") + ".png";
      EXPECT_TRUE(tester.writePng(file)) << file;
    }
  }
};

TEST_P(EditorScreenLook, ANoteAndAChecklistWithRealisticContent) {
  push([] {
    return jw::ui::Control(EditorScreen{.note = existing({
                                            .title = "Trip to Lisbon",
                                            .body = "Flights booked for the 14th.\nAsk Ana about "
                                                    "the tram pass and the museum days.",
                                            .tags = {"travel", "family"},
                                            .reminderAt = at(kNow + 86400 * kSecond),
                                            .pinned = true,
                                            .pipelineAddedAt = at(kNow),
                                            .pipelineStage = PipelineStage::planning,
                                        })});
  });
  picture("note");
  tester.tap(Finder::icon(jw::ui::icons::arrow_back));
  tester.settle();
  push([] {
    return jw::ui::Control(EditorScreen{.note = existing({.title = "Groceries",
                                                          .type = NoteType::checklist,
                                                          .items = {{"a", "Oat milk", true},
                                                                    {"b", "Sourdough bread", false},
                                                                    {"c", "Tomatoes", false}}})});
  });
  picture("checklist");
}

INSTANTIATE_TEST_SUITE_P(Looks, EditorScreenLook,
                         ::testing::Values(Look{jw::ui::ThemeMode::light, 1.0},
                                           Look{jw::ui::ThemeMode::dark, 1.0},
                                           Look{jw::ui::ThemeMode::light, 1.5},
                                           Look{jw::ui::ThemeMode::dark, 1.5}));

}  // namespace
}  // namespace jotwell
