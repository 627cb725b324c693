/*
 * Drives the note editor screen through the shared app screen fixture, with a signed-in user and a
 * controlled clock. It covers the three ways of leaving, what gets written and when, failed and
 * pending writes, checklist conversion and editing, tags, the pipeline stage, the folder choice,
 * deleting, closing the window with an editor open, and pictures of the page. Tests open the
 * editor with `open`, act through the screen tester, then wait on the stored notes and the count
 * of note writes that the fixture provides. The clock is set before an action so the times written
 * can be compared exactly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>

#include "platform/engine/abi/jw_engine_abi.h"
#include "platform/toolkit/material/chips/chips.h"
#include "platform/toolkit/material/selection/checkbox.h"
#include "platform/toolkit/widgets/editing/text_field.h"
#include "providers/folders_provider.h"
#include "screens/editor_screen.h"
#include "services/notes_service.h"
#include "tests/app/support/app_screen_fixture.h"
#include "tests/app/support/scoped_clock.h"
#include "tests/app/support/screen_looks.h"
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

// Shorthand for building DateTime values from the microsecond constants.
DateTime at(std::int64_t micros) {
  return DateTime::fromMicrosecondsSinceEpoch(micros);
}

// A note as if already stored: id "n1" unless one is given, created an hour before kNow and last
// updated then too; any createdAt or updatedAt passed in is overwritten.
Note existing(Note::Fields fields) {
  if (fields.id.empty()) {
    fields.id = "n1";
  }
  fields.createdAt = at(kNow - 3600 * kSecond);
  fields.updatedAt = fields.createdAt;
  return Note(std::move(fields));
}

// The entry texts in order, without the ids or ticks.
std::vector<std::string> textsOf(const std::vector<ChecklistItem>& items) {
  std::vector<std::string> texts;
  for (const ChecklistItem& item : items) {
    texts.push_back(item.text);
  }
  return texts;
}

class EditorScreenTest : public testing::AppScreenFixture {
 protected:
  void SetUp() override {
    cloud.createUser();
    showPages();
  }
  // Pushes a fresh EditorScreen page; `std::nullopt` opens a new note of the given type.
  void open(std::optional<Note> note, NoteType type = NoteType::note) {
    push([note, type] { return jw::ui::Control(EditorScreen{.note = note, .type = type}); });
  }
  Finder nth(const Finder& finder, std::size_t index) {
    return testing::nthOf(screen, finder, index);
  }
  static Finder field(const std::string& text) { return testing::fieldHolding(text); }
  // Text fields are picked by position: 0 is the title, 1 the body and 2 the tag field.
  Finder textField(std::size_t index) { return nth(Finder::type<jw::ui::TextField>(), index); }
  void typeInto(const Finder& field, const std::string& text) {
    screen.tap(field);
    type(screen, text);
  }
  // Leaves by the back arrow and runs until the editor has closed (or the limit has passed).
  bool leaveAndWaitForClose() {
    screen.tap(Finder::icon(icons::arrow_back));
    return pumpUntil([&] { return pagesShown() == 0; });
  }
  // Runs the cloud a little, for writes that should not happen.
  void letTheCloudRun() {
    // The predicate never holds, so this always runs for the whole 100 ms.
    cloud.runUntil([] { return false; }, std::chrono::milliseconds(100));
  }

  testing::ScopedClock clock{kNow};
};

// The three ways out: each saves first.
struct WayOut {
  const char* name;
  void (*leave)(jw::ui::testing::ScreenTester&);
};
// Each test that loops over these repeats its steps for every way out, to show they all save in
// the same way.
const WayOut kWaysOut[] = {
    {"back arrow", [](auto& t) { t.tap(Finder::icon(icons::arrow_back)); }},
    {"Save button", [](auto& t) { t.tap(Finder::text("Save")); }},
    {"Escape", [](auto& t) { press(t, jw::ui::keys::escape); }},
};

TEST_F(EditorScreenTest, LeavingABlankNewNoteOrAnUnchangedNoteWritesNothingAndCloses) {
  for (const WayOut& way : kWaysOut) {
    SCOPED_TRACE(way.name);
    open(std::nullopt);
    // A new note's page shows "New"; an existing note's shows "Edit".
    EXPECT_TRUE(screen.exists(Finder::text("New")));
    way.leave(screen);
    screen.settle();
    EXPECT_EQ(pagesShown(), 0u);

    // Blanks and line breaks only, with tags, the pin and a place on the board: still blank.
    open(std::nullopt);
    typeInto(textField(0), "   ");
    typeInto(textField(1), " \n\t\n ");
    typeInto(textField(2), "work");
    press(screen, jw::ui::keys::enter);
    // The pin and the board are set, yet the note still counts as blank because its title and body
    // hold only whitespace.
    screen.tap(Finder::icon(icons::push_pin_outlined));
    screen.tap(Finder::icon(icons::add_task));
    way.leave(screen);
    screen.settle();
    EXPECT_EQ(pagesShown(), 0u);

    // A new checklist opens with one empty entry; left untouched it is blank.
    open(std::nullopt, NoteType::checklist);
    way.leave(screen);
    screen.settle();
    EXPECT_EQ(pagesShown(), 0u);

    open(existing({.title = "Groceries", .body = "milk"}));
    EXPECT_TRUE(screen.exists(Finder::text("Edit")));
    way.leave(screen);
    screen.settle();
    // An existing note left untouched closes without a write as well.
    EXPECT_EQ(pagesShown(), 0u);
  }
  letTheCloudRun();
  // Checked after letting the cloud run, so a late write would also be caught.
  EXPECT_EQ(noteWrites(), 0u);
}

TEST_F(EditorScreenTest, ANewNoteIsWrittenWithItsTitleTrimmedAndItsBodyAsTyped) {
  for (const WayOut& way : kWaysOut) {
    SCOPED_TRACE(way.name);
    const std::size_t before = noteWrites();
    clock.set(kNow);
    // The clock at opening gives the creation time; the clock at leaving gives the update time.
    open(std::nullopt);
    typeInto(textField(0), "  Shopping  ");
    typeInto(textField(1), "  eggs ");
    press(screen, jw::ui::keys::enter);
    // The two Enters add two line breaks to the body, which is kept as typed: "  eggs \n\n".
    press(screen, jw::ui::keys::enter);
    clock.set(kNow + 5 * kSecond);
    way.leave(screen);
    ASSERT_TRUE(pumpUntil([&] { return pagesShown() == 0; }));
    EXPECT_EQ(noteWrites(), before + 1);
  }
  // One note per way out, three in all.
  ASSERT_TRUE(pumpUntil([&] { return storedNotes().size() == 3; }));
  for (const Note& note : storedNotes()) {
    EXPECT_EQ(note.title(), "Shopping");
    EXPECT_EQ(note.body(), "  eggs \n\n");
    EXPECT_EQ(note.type(), NoteType::note);
    EXPECT_EQ(note.createdAt(), at(kNow));
    EXPECT_EQ(note.updatedAt(), at(kNow + 5 * kSecond));
    // New notes get a 36-character id, unlike the 20-character ids of quick-list items.
    EXPECT_EQ(note.id().size(), 36u);
  }
}

TEST_F(EditorScreenTest, AClickIntoTheTitleOfAnExistingNoteMakesItDirty) {
  open(existing({.title = "Plan", .tags = {"a"}, .folderId = "gone", .pinned = true}));
  // Focusing the title without typing is enough to make the note count as changed.
  screen.tap(textField(0));
  clock.set(kNow + 9 * kSecond);
  ASSERT_TRUE(leaveAndWaitForClose());
  ASSERT_TRUE(pumpUntil([&] { return stored("n1").has_value(); }));
  const Note note = *stored("n1");
  EXPECT_EQ(note.updatedAt(), at(kNow + 9 * kSecond));
  // The creation time is kept from the opened note; only the update time takes the clock's value
  // at leaving.
  EXPECT_EQ(note.createdAt(), at(kNow - 3600 * kSecond));
  // Everything else comes back as it was, the unknown folder included.
  EXPECT_EQ(note.title(), "Plan");
  EXPECT_THAT(note.tags(), ElementsAre("a"));
  EXPECT_EQ(note.folderId(), "gone");
  EXPECT_TRUE(note.pinned());
}

TEST_F(EditorScreenTest, AFailedWriteShowsWhyAndKeepsTheEditorOpenUntilAWriteSucceeds) {
  // Every commit is refused, so the save fails and the editor must stay open.
  cloud.backend().refuseCommits("permission-denied");
  open(existing({.title = "Plan"}));
  typeInto(textField(0), "!");
  screen.tap(Finder::text("Save"));
  ASSERT_TRUE(pumpUntil([&] { return screen.exists(Finder::textContaining("Save failed: ")); }));
  EXPECT_EQ(pagesShown(), 1u);
  // After the failure the button reads "Save" again and can be used.
  EXPECT_TRUE(screen.exists(Finder::text("Save")));  // ready again

  cloud.backend().acceptCommits();
  // Once commits are accepted, leaving saves the same edit and closes.
  ASSERT_TRUE(leaveAndWaitForClose());
  ASSERT_TRUE(pumpUntil([&] { return stored("n1").has_value(); }));
  EXPECT_EQ(stored("n1")->title(), "Plan!");
}

TEST_F(EditorScreenTest, LeavingAgainWhileAWriteRunsClosesAtOnceAndTheWriteGoesOn) {
  // With the backend out of reach the write cannot finish, so the button stays in its "Saving..."
  // state.
  cloud.setBackendReachable(false);
  open(existing({.title = "Plan"}));
  typeInto(textField(0), "!");
  screen.tap(Finder::text("Save"));
  EXPECT_TRUE(screen.exists(Finder::text("Saving...")));
  EXPECT_FALSE(screen.isEnabled(Finder::text("Saving...")));
  // Tapping the disabled button neither starts another write nor closes the page.
  screen.tap(Finder::text("Saving..."));
  EXPECT_EQ(pagesShown(), 1u);

  // Leaving by the back arrow while the write is pending closes the page at once.
  screen.tap(Finder::icon(icons::arrow_back));
  screen.settle();
  EXPECT_EQ(pagesShown(), 0u);
  cloud.setBackendReachable(true);
  // The pending write completes once the backend is reachable, and it is the only note write.
  ASSERT_TRUE(pumpUntil([&] { return noteWrites() == 1 && stored("n1").has_value(); }));
  EXPECT_EQ(stored("n1")->title(), "Plan!");
}

TEST_F(EditorScreenTest, AnEditMadeWhileAWriteRunsIsWrittenBeforeTheEditorCloses) {
  cloud.setBackendReachable(false);
  open(existing({.title = "Plan"}));
  typeInto(textField(0), "!");
  screen.tap(Finder::text("Save"));
  // The pin changed after the write began, so it needs a second write.
  screen.tap(Finder::icon(icons::push_pin_outlined));  // not part of the running write
  EXPECT_TRUE(screen.exists(Finder::icon(icons::push_pin)));
  cloud.setBackendReachable(true);
  ASSERT_TRUE(pumpUntil([&] { return pagesShown() == 0; }));
  // The editor waits for that second write before closing.
  EXPECT_EQ(noteWrites(), 2u);
  ASSERT_TRUE(pumpUntil([&] { return stored("n1") && stored("n1")->pinned(); }));
  EXPECT_EQ(stored("n1")->title(), "Plan!");
}

TEST_F(EditorScreenTest, ConvertingSplitsTheBodyIntoEntriesAndJoinsThemBack) {
  open(existing({.title = "Shop", .body = "Buy milk\n\n  eggs  "}));
  // Converting turns the body into entries: the empty line is dropped and "  eggs  " becomes
  // "eggs".
  screen.tap(Finder::icon(icons::checklist));
  EXPECT_FALSE(screen.exists(Finder::text("Write something...")));
  EXPECT_TRUE(screen.exists(Finder::text("Add item")));
  EXPECT_TRUE(screen.exists(Finder::icon(icons::notes)));
  // Leaving now writes the checklist with the old body kept.
  ASSERT_TRUE(leaveAndWaitForClose());
  ASSERT_TRUE(pumpUntil([&] { return stored("n1").has_value(); }));
  Note note = *stored("n1");
  EXPECT_EQ(note.type(), NoteType::checklist);
  EXPECT_THAT(textsOf(note.items()), ElementsAre("Buy milk", "eggs"));
  // The old body is stored unchanged alongside the new entries.
  EXPECT_EQ(note.body(), "Buy milk\n\n  eggs  ");
  EXPECT_FALSE(note.items()[0].done);

  // Back to a note: entries of blanks stay as lines, empty entries go, ticks are lost.
  open(existing(
      {.title = "Shop",
       .type = NoteType::checklist,
       .items = {
           {"a", "Milk", true}, {"b", "   ", false}, {"c", "", false}, {"d", "eggs", false}}}));
  // Joining back: the entry of spaces stays as a line, the empty entry is dropped, and the tick on
  // Milk is lost.
  screen.tap(Finder::icon(icons::notes));
  EXPECT_TRUE(screen.exists(field("Milk\n   \neggs")));
  ASSERT_TRUE(leaveAndWaitForClose());
  ASSERT_TRUE(pumpUntil([&] { return stored("n1")->type() == NoteType::note; }));
  note = *stored("n1");
  EXPECT_EQ(note.body(), "Milk\n   \neggs");
  // A note converted back stores no entries.
  EXPECT_TRUE(note.items().empty());
}

TEST_F(EditorScreenTest, ABlankBodyConvertsToOneEmptyEntryThatTakesTheFocus) {
  open(existing({.title = "Shop", .body = " \n \n"}));
  screen.tap(Finder::icon(icons::checklist));
  screen.settle();
  // A body of only blanks and line breaks gives exactly one empty entry.
  EXPECT_THAT(screen.findAll(Finder::text("Item")), ::testing::SizeIs(1));
  // Typing with no tap first lands in that entry, showing it took the focus.
  type(screen, "bread");
  EXPECT_TRUE(screen.exists(field("bread")));
}

TEST_F(EditorScreenTest, ChecklistEntriesAreWrittenWhenTheirTextIsNotBlank) {
  open(std::nullopt, NoteType::checklist);
  // The first entry of a new checklist has the focus, so typing goes there.
  type(screen, "Milk");  // the first entry has the focus
  press(screen, jw::ui::keys::enter);
  screen.settle();
  // This entry holds only spaces and is not written.
  type(screen, "   ");
  screen.tap(Finder::text("Add item"));
  screen.settle();
  // A non-blank entry is written as typed, spaces included.
  type(screen, " eggs ");
  screen.tap(nth(Finder::type<jw::ui::Checkbox>(), 0));
  ASSERT_TRUE(leaveAndWaitForClose());
  ASSERT_TRUE(pumpUntil([&] { return storedNotes().size() == 1; }));
  const Note note = storedNotes().front();
  EXPECT_EQ(note.type(), NoteType::checklist);
  EXPECT_THAT(textsOf(note.items()), ElementsAre("Milk", " eggs "));
  EXPECT_TRUE(note.items()[0].done);
  // A checklist with no title is still written, with an empty title.
  EXPECT_EQ(note.title(), "");
}

TEST_F(EditorScreenTest, EnterInAnEntryAppendsAnEmptyEntryAtTheEndAndMovesTheFocusThere) {
  open(existing({.type = NoteType::checklist,
                 .items = {{"a", "A", false}, {"b", "B", false}, {"c", "C", false}}}));
  screen.tap(field("B"));
  // Enter in the middle entry adds the new entry after the last one, not after "B", and moves the
  // focus there.
  press(screen, jw::ui::keys::enter);
  screen.settle();
  type(screen, "D");
  ASSERT_TRUE(leaveAndWaitForClose());
  ASSERT_TRUE(pumpUntil([&] { return stored("n1").has_value(); }));
  EXPECT_THAT(textsOf(stored("n1")->items()), ElementsAre("A", "B", "C", "D"));
}

TEST_F(EditorScreenTest, EntriesMoveByTheirHandleAndAreRemovedByTheirButton) {
  open(existing({.type = NoteType::checklist,
                 .items = {{"a", "A", false}, {"b", "B", true}, {"c", "C", false}}}));
  // A drops below C, giving B, C, A; A is then the third handle, dragged back up above B to give
  // A, B, C, and the third close button removes C.
  screen.drag(nth(Finder::icon(icons::drag_indicator), 0), {0, 150});  // A below C
  screen.settle();
  screen.drag(nth(Finder::icon(icons::drag_indicator), 2), {0, -150});  // A above B
  screen.settle();
  screen.tap(nth(Finder::icon(icons::close), 2));  // C
  screen.settle();
  EXPECT_THAT(screen.findAll(Finder::icon(icons::drag_indicator)), ::testing::SizeIs(2));
  ASSERT_TRUE(leaveAndWaitForClose());
  ASSERT_TRUE(pumpUntil([&] { return stored("n1").has_value(); }));
  const std::vector<ChecklistItem> items = stored("n1")->items();
  // Ids and ticks travel with their entries through the moves.
  EXPECT_EQ(items, (std::vector<ChecklistItem>{{"a", "A", false}, {"b", "B", true}}));
}

TEST_F(EditorScreenTest, TagsAreAddedTrimmedOnceEachAndDeletedWithTheirTwins) {
  open(existing({.title = "T", .tags = {"work", "home", "work"}}));
  // The duplicate tag shows as two chips.
  EXPECT_THAT(screen.findAll(Finder::text("work")), ::testing::SizeIs(2));
  screen.tap(nth(Finder::icon(icons::close), 0));  // the first chip's delete control
  screen.settle();
  // Deleting one chip removes every tag with that text.
  EXPECT_FALSE(screen.exists(Finder::text("work")));

  typeInto(textField(2), "  home  ");
  // The text trims to "home", already a tag, so nothing is added and the field is cleared.
  press(screen, jw::ui::keys::enter);  // already there: only clears the field
  EXPECT_TRUE(screen.exists(Finder::text("Add tag")));
  type(screen, "Home");
  // Tags are compared by case, so "Home" is added beside "home".
  screen.tap(nth(Finder::icon(icons::add), 0));
  type(screen, " ");
  // A blank tag is not added.
  press(screen, jw::ui::keys::enter);
  ASSERT_TRUE(leaveAndWaitForClose());
  ASSERT_TRUE(pumpUntil([&] { return stored("n1").has_value(); }));
  // Tags keep the order they were added in.
  EXPECT_THAT(stored("n1")->tags(), ElementsAre("home", "Home"));
}

TEST_F(EditorScreenTest, ABlankTagOrAnExistingTagLeavesTheEditorClean) {
  open(existing({.title = "T", .tags = {"work"}}));
  typeInto(textField(2), "work");
  screen.tap(nth(Finder::icon(icons::add), 0));
  type(screen, "  ");
  screen.tap(nth(Finder::icon(icons::add), 0));
  screen.tap(Finder::text("Save"));
  screen.settle();
  // Neither an existing tag nor a blank one changed the note, so Save closes without a write.
  EXPECT_EQ(pagesShown(), 0u);
  letTheCloudRun();
  EXPECT_EQ(noteWrites(), 0u);
}

TEST_F(EditorScreenTest, ThePipelineButtonShowsTheStagesAndASelectedChipStaysSelected) {
  open(existing({.title = "Idea",
                 .pipelineAddedAt = at(kNow - 100 * kSecond),
                 .pipelineStage = PipelineStage::planning}));
  EXPECT_TRUE(screen.exists(Finder::text("Pipeline stage")));
  // Tapping the stage already chosen keeps it chosen but still counts as a change, hence one
  // write.
  screen.tap(Finder::text("Planning"));  // already selected: stays, and the editor is dirty
  screen.settle();
  // Reads the chosen state of the chip whose label matches; false when no chip has that label.
  const auto selected = [&](const char* label) {
    for (jw::ui::Element* chip : screen.findAll(Finder::type<jw::ui::ChoiceChip>())) {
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
  // Taking the note off the board hides the stage choice.
  screen.tap(Finder::icon(icons::task_alt));
  EXPECT_FALSE(screen.exists(Finder::text("Pipeline stage")));
  clock.set(kNow + 42 * kSecond);
  // Putting it back records the time of this tap as the added time and restarts at the first
  // stage.
  screen.tap(Finder::icon(icons::add_task));
  EXPECT_TRUE(selected("Ideas"));
  clock.set(kNow + 50 * kSecond);
  ASSERT_TRUE(leaveAndWaitForClose());
  ASSERT_TRUE(pumpUntil(
      [&] { return noteWrites() == 2 && stored("n1") && stored("n1")->pipelineAddedAt(); }));
  // The added time is that of the tap (+42), not of leaving (+50).
  EXPECT_EQ(stored("n1")->pipelineAddedAt(), at(kNow + 42 * kSecond));
  EXPECT_EQ(stored("n1")->pipelineStage(), PipelineStage::ideas);
}

TEST_F(EditorScreenTest, AnUnknownFolderShowsNoFolderAndIsKeptUnlessAnotherIsPicked) {
  const std::string folderId =
      cloud.wait(scope.read(notesServiceProvider)->createFolder("Recipes"));
  ASSERT_TRUE(pumpUntil([&] {
    const auto folders = scope.read(foldersStreamProvider);
    return folders.valueOrNull() != nullptr && (*folders.valueOrNull())->size() == 1;
  }));
  open(existing({.title = "Soup", .folderId = folderId}));
  EXPECT_TRUE(screen.exists(Finder::text("Recipes")));
  screen.tap(Finder::text("Recipes"));
  // Picking "No folder" from the menu clears the note's folder.
  screen.tap(nth(Finder::text("No folder"), 0));
  ASSERT_TRUE(leaveAndWaitForClose());
  ASSERT_TRUE(pumpUntil([&] { return stored("n1").has_value(); }));
  EXPECT_EQ(stored("n1")->folderId(), std::nullopt);

  open(existing({.id = "n2", .title = "Stew", .folderId = "deleted"}));
  // A folder id that no longer exists shows as "No folder".
  EXPECT_TRUE(screen.exists(Finder::text("No folder")));
  typeInto(textField(0), "!");
  ASSERT_TRUE(leaveAndWaitForClose());
  ASSERT_TRUE(pumpUntil([&] { return stored("n2").has_value(); }));
  // Without another pick, saving keeps the unknown folder id.
  EXPECT_EQ(stored("n2")->folderId(), "deleted");
}

TEST_F(EditorScreenTest, DeletingAsksFirstAndClosesWithoutWritingTheNoteAgain) {
  // The note is stored first so the delete has something to remove; this is the first of the two
  // writes counted at the end.
  cloud.wait(scope.read(notesServiceProvider)->upsertNote(existing({.title = "Old"})));
  ASSERT_TRUE(pumpUntil([&] { return stored("n1").has_value(); }));
  open(existing({.title = "Old"}));
  typeInto(textField(0), " edited");
  screen.tap(Finder::icon(icons::delete_outline));
  screen.settle();
  EXPECT_TRUE(screen.exists(Finder::text("Delete this note?")));
  EXPECT_TRUE(screen.exists(Finder::text("This cannot be undone.")));
  screen.tap(Finder::text("Cancel"));
  screen.settle();
  EXPECT_FALSE(screen.exists(Finder::text("Delete this note?")));
  screen.tap(Finder::icon(icons::delete_outline));
  screen.settle();
  // A tap outside the dialog dismisses it without deleting.
  screen.tapAt({5, 5});  // outside the dialog
  screen.settle();
  EXPECT_EQ(pagesShown(), 1u);

  cloud.backend().refuseCommits("permission-denied");
  screen.tap(Finder::icon(icons::delete_outline));
  screen.settle();
  screen.tap(Finder::text("Delete"));
  // A refused delete shows why and leaves the editor open.
  ASSERT_TRUE(pumpUntil([&] { return screen.exists(Finder::textContaining("Delete failed: ")); }));
  EXPECT_EQ(pagesShown(), 1u);

  cloud.backend().acceptCommits();
  screen.tap(Finder::icon(icons::delete_outline));
  screen.settle();
  screen.tap(Finder::text("Delete"));
  ASSERT_TRUE(pumpUntil([&] { return pagesShown() == 0; }));
  ASSERT_TRUE(pumpUntil([&] { return !stored("n1").has_value(); }));
  letTheCloudRun();
  // The title edit is never written: deleting closes the editor without saving it first.
  EXPECT_EQ(noteWrites(), 2u);  // the first write and the delete
}

// Closing the window: the request reaches the app first, and an open editor saves as its back
// arrow does; the window closes once the write is in the local cache, not once the backend has it.
struct WindowClose {
  const char* name;
  bool editorOpen;
  bool edited;
  bool offline;
};
const WindowClose kWindowCloses[] = {
    {"no editor", false, false, false},
    {"an unchanged note", true, false, false},
    {"an edited note", true, true, false},
    {"an edited note, the backend out of reach", true, true, true},
};

class EditorWindowCloseTest : public EditorScreenTest,
                              public ::testing::WithParamInterface<WindowClose> {
 protected:
  // The request and the app's answer only: the clock stands still, so the engine's own time
  // limit cannot be what closes the window.
  bool requestCloseAndWait() {
    // Asks the engine to close and runs until it reports the window closed.
    screen.engine().requestClose();
    return cloud.runUntil([&] { return screen.engine().windowClosed(); });
  }
};

TEST_P(EditorWindowCloseTest, TheWindowClosesOnceAnEditorsWriteIsInTheLocalCache) {
  const WindowClose& c = GetParam();
  // In the offline case the write can only reach the local cache until the backend is reachable
  // again.
  cloud.setBackendReachable(!c.offline);
  if (c.editorOpen) {
    open(existing({.title = "Plan"}));
    if (c.edited) {
      typeInto(textField(0), "!");
    }
  }
  ASSERT_TRUE(requestCloseAndWait());
  // Without an edit the window closes with no write at all.
  if (!c.edited) {
    letTheCloudRun();
    EXPECT_EQ(noteWrites(), 0u);
    return;
  }
  if (c.offline) {
    // Offline, the window closed with nothing yet committed to the backend.
    EXPECT_EQ(noteWrites(), 0u);
  }
  // The edited note can be read back, offline included, as the window-close comment above
  // describes.
  ASSERT_TRUE(pumpUntil([&] { return stored("n1").has_value(); }));
  EXPECT_EQ(stored("n1")->title(), "Plan!");
  cloud.setBackendReachable(true);
  // Once the backend is reachable the cached write is committed, as exactly one write.
  EXPECT_TRUE(pumpUntil([&] { return noteWrites() == 1; }));
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorWindowCloseTest, ::testing::ValuesIn(kWindowCloses),
                         [](const auto& info) {
                           std::string name;
                           // Test names may only hold letters, digits and underscores, so every
                           // other character of the case name becomes an underscore.
                           for (const char ch : std::string(info.param.name)) {
                             name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           }
                           return name;
                         });

TEST_F(EditorScreenTest, AFailedSaveKeepsTheWindowOpenWithItsMessageUntilASaveSucceeds) {
  open(existing({.title = "Plan"}));
  typeInto(textField(0), "!");
  // Signed out, the save the close request starts must fail.
  cloud.signOut();
  screen.engine().requestClose();
  ASSERT_TRUE(pumpUntil([&] { return shows("Save failed: Bad state: Not signed in"); }));
  // The failed save has answered the request, so none is left waiting.
  EXPECT_FALSE(screen.engine().closeRequestPending());
  // Pumping for twice the engine's close time limit shows that the time limit does not close the
  // window either.
  screen.pump(std::chrono::microseconds(2 * JW_CLOSE_TIMEOUT_US));  // past the engine's limit
  EXPECT_FALSE(screen.engine().windowClosed());
  EXPECT_EQ(pagesShown(), 1u);

  // The next request is the app's to answer again, and the edit is still there to write.
  cloud.signIn();
  screen.engine().requestClose();
  ASSERT_TRUE(cloud.runUntil([&] { return screen.engine().windowClosed(); }));
  ASSERT_TRUE(pumpUntil([&] { return stored("n1").has_value(); }));
  EXPECT_EQ(stored("n1")->title(), "Plan!");
}

// The editor for a note and for a checklist, light and dark, at ratio 1.0 and 1.5: the page fits
// the window with its Save button in view, and the pictures go to $JW_SCREEN_PICTURES when set.
class EditorScreenLook : public testing::AppScreenFixture,
                         public ::testing::WithParamInterface<testing::Look> {
 protected:
  // A 420 by 760 window at the ratio this case asks for.
  EditorScreenLook()
      : AppScreenFixture({.width = 420, .height = 760, .devicePixelRatio = GetParam().ratio}) {}
  void SetUp() override {
    cloud.createUser();
    showPages(GetParam().mode());
  }
  void picture(const std::string& name) {
    screen.settle();
    const jw::ui::Rect save = screen.rectOf(Finder::text("Save"));
    // The Save button must lie in the lower part of the window and end inside it.
    EXPECT_GT(save.top, 600);
    EXPECT_LT(save.bottom, 760);
    // Pictures are written only when a folder is configured.
    if (const auto folder = testing::pictureFolder()) {
      EXPECT_TRUE(screen.writePng(GetParam().file(*folder, std::string("editor-").append(name))));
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
  screen.tap(Finder::icon(jw::ui::icons::arrow_back));
  screen.settle();
  push([] {
    return jw::ui::Control(EditorScreen{.note = existing({.title = "Groceries",
                                                          .type = NoteType::checklist,
                                                          .items = {{"a", "Oat milk", true},
                                                                    {"b", "Sourdough bread", false},
                                                                    {"c", "Tomatoes", false}}})});
  });
  picture("checklist");
  // The first entry held below the second: the copy on its raised surface, the second moved up.
  const jw::ui::Offset grab =
      screen.centreOf(testing::nthOf(screen, Finder::icon(jw::ui::icons::drag_indicator), 0));
  // The press, a pump, then a 48-pixel move hold the first entry mid-drag for the picture; the
  // release ends the drag before the test ends.
  screen.pointer(JW_POINTER_DOWN, grab, JW_BUTTON_PRIMARY);
  screen.pump();
  screen.pointer(JW_POINTER_MOVE, grab + jw::ui::Offset{0, 48}, JW_BUTTON_PRIMARY);
  picture("checklist-drag");
  screen.pointer(JW_POINTER_UP, grab + jw::ui::Offset{0, 48}, 0);
  screen.settle();
}

// One case for each look that testing::everyLook gives.
INSTANTIATE_TEST_SUITE_P(Looks, EditorScreenLook, testing::everyLook());

}  // namespace
}  // namespace jotwell
