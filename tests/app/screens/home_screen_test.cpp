/*
 * Checks the home screen in a 1280 by 720 window with a fixed clock. Each test creates a user,
 * saves notes, shows the screen, then drives its tabs: Pipeline first, then Notes, To-Do and
 * Groceries. It covers the floating buttons, Control shortcuts, search, swipe-to-delete with
 * confirmation, a refused deletion, the pipeline toggle and the pages opened from the app bar. The
 * helpers read widget controls out of the element tree to check what each step did. A second,
 * parameterized fixture writes PNG pictures of the four tabs for each look, but only when
 * JW_SCREEN_PICTURES names a folder.
 */
#include "screens/home_screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/toolkit/material/scaffold/floating_button.h"
#include "platform/toolkit/widgets/editing/text_field.h"
#include "platform/toolkit/widgets/focus/keys.h"
#include "platform/toolkit/widgets/navigation/navigator.h"
#include "providers/notes_provider.h"
#include "providers/quick_list_provider.h"
#include "screens/editor_screen.h"
#include "screens/folders_screen.h"
#include "screens/quick_list_screen.h"
#include "screens/settings_screen.h"
#include "tests/app/support/app_screen_fixture.h"
#include "tests/app/support/scoped_clock.h"
#include "tests/app/support/screen_looks.h"
#include "tests/platform/toolkit/widgets/keyboard_input.h"
#include "widgets/note_card.h"
#include "widgets/pipeline_board.h"

namespace jotwell {
namespace {

using jw::ui::Offset;
using jw::ui::testing::Finder;
namespace icons = jw::ui::icons;
namespace keys = jw::ui::keys;
using ::testing::ElementsAre;

class HomeScreenTest : public testing::AppScreenFixture {
 protected:
  // The fixed points the tests tap and drag at, such as {640, 500} and {20, 700}, assume this
  // window size.
  HomeScreenTest() : AppScreenFixture({.width = 1280, .height = 720}) {}
  // Waits for the notes stream first, then runs 100 ms of frames before the test looks at the
  // screen.
  void showHome(jw::ui::ThemeMode mode = jw::ui::ThemeMode::light) {
    show(HomeScreen{}, mode);
    waitForNotes();
    screen.pump(std::chrono::milliseconds(100));
  }
  void openTab(const std::string& label) {
    screen.tap(Finder::text(label));
    screen.pump();
  }
  // Each floating button's icon, left to right.
  std::vector<jw::ui::IconGlyph> floatingButtons() const {
    std::vector<jw::ui::IconGlyph> shown;
    for (jw::ui::Element* e : screen.findAll(Finder::type<jw::ui::FloatingButton>())) {
      shown.push_back(e->control().as<jw::ui::FloatingButton>().icon);
    }
    return shown;
  }
  // The editor on top, if one is shown.
  const EditorScreen* editor() const {
    const auto found = screen.findAll(Finder::type<EditorScreen>());
    // Returns null when no editor is shown, so tests can check that a shortcut opened nothing or
    // that a page really closed.
    return found.empty() ? nullptr : &found.back()->control().as<EditorScreen>();
  }
  void closePage() {
    // Pops through the navigator that holds the home screen, then pumps two frames before the next
    // step looks.
    jw::ui::NavigatorController::of(screen.find(Finder::type<HomeScreen>())).pop();
    screen.pump();
    screen.pump();
  }
  bool searchHasFocus() const {
    // The search box's field holds the focus: the caret shows in it.
    return screen.find(Finder::type<jw::ui::TextField>())
        .control()
        .as<jw::ui::TextField>()
        .focusNode->hasFocus();
  }
  void typeSearch(const std::string& text) {
    screen.tap(Finder::type<jw::ui::TextField>());
    jw::ui::testing::type(screen, text);
    screen.pump();
  }
  std::vector<std::string> cardTitles() const {
    std::vector<std::string> titles;
    for (jw::ui::Element* e : screen.findAll(Finder::type<NoteCard>())) {
      titles.push_back(e->control().as<NoteCard>().note.title());
    }
    return titles;
  }
  // Swipes the card titled `title` from right to left, far enough to ask.
  void swipeAway(const std::string& title, double by = -700) {
    // The drag is split into 12 moves, and the pump, the 300 ms wait and the settle let the
    // confirmation dialog finish appearing.
    screen.dragFrom(screen.centreOf(Finder::text(title)), {by, 0}, 12);
    screen.pump();
    screen.pump(std::chrono::milliseconds(300));
    screen.settle();
  }
  // Notes are written at this time.
  testing::ScopedClock clock{testing::kMarch7Afternoon};
};

TEST_F(HomeScreenTest, OpensOnThePipelineAndShowsTheFloatingButtonsOnlyOnTheNotesTab) {
  cloud.createUser();
  showHome();
  EXPECT_TRUE(screen.exists(Finder::text("Jotwell")));
  EXPECT_TRUE(screen.exists(Finder::type<PipelineBoard>()));
  EXPECT_TRUE(floatingButtons().empty());
  openTab("Notes");
  EXPECT_THAT(floatingButtons(), ElementsAre(icons::checklist, icons::edit_note));
  // The checklist button must sit to the left of the new-note button.
  EXPECT_LT(screen.rectOf(Finder::icon(icons::checklist)).left,
            screen.rectOf(Finder::icon(icons::edit_note)).left);
  for (const char* other : {"To-Do", "Groceries", "Pipeline"}) {
    openTab(other);
    EXPECT_TRUE(floatingButtons().empty()) << other;
  }
  // A sideways swipe over a body does not change the tab.
  openTab("Notes");
  // Drags 500 pixels left from the middle of the list area, and two floating buttons afterwards
  // mean the Notes tab stayed.
  screen.dragFrom({640, 500}, {-500, 0});
  EXPECT_EQ(floatingButtons().size(), 2U);
}

TEST_F(HomeScreenTest, ControlLettersWorkAtOnceOnEveryTabAndOnlyWithControlAlone) {
  cloud.createUser();
  showHome();
  // A case whose opens is empty expects no editor to open, as with Control plus Shift, Alt, Meta,
  // or no modifier at all.
  struct Case {
    std::uint32_t key;
    std::uint32_t modifiers;
    std::optional<NoteType> opens;
  };
  const Case cases[] = {
      {keys::letter('n'), jw::ui::kControl, NoteType::note},
      {keys::letter('l'), jw::ui::kControl, NoteType::checklist},
      {keys::letter('n'), jw::ui::kControl | jw::ui::kShift, std::nullopt},
      {keys::letter('n'), jw::ui::kControl | jw::ui::kAlt, std::nullopt},
      {keys::letter('l'), jw::ui::kControl | jw::ui::kMeta, std::nullopt},
      {keys::letter('n'), 0, std::nullopt},
  };
  // Pipeline is the starting tab, so only Groceries has to be opened before its round of cases.
  for (const char* tab : {"Pipeline", "Groceries"}) {
    if (std::string(tab) != "Pipeline") {
      openTab(tab);
    }
    for (const Case& c : cases) {
      // Failure messages then name the tab and the modifier bits that were pressed.
      SCOPED_TRACE(std::string(tab) + " " + std::to_string(c.modifiers));
      jw::ui::testing::press(screen, c.key, c.modifiers);
      screen.pump();
      if (c.opens) {
        ASSERT_NE(editor(), nullptr);
        // A shortcut opens the editor for a new note, so it carries no note, only the expected
        // type.
        EXPECT_FALSE(editor()->note.has_value());
        EXPECT_EQ(editor()->type, *c.opens);
        closePage();
      }
      // Holds both for a case that opened nothing and after closePage, so no editor is left over
      // for the next case.
      EXPECT_EQ(editor(), nullptr);
    }
  }
  // The last tab opened was Groceries, which shows the quick list screen.
  EXPECT_TRUE(screen.exists(Finder::type<jotwell::QuickListScreen>()))
      << "the tab stays as it was when the editor closes";
}

TEST_F(HomeScreenTest, ControlFFocusesTheSearchOnTheNotesTabAndLeavesOtherTabsAlone) {
  cloud.createUser();
  showHome();
  // On the Pipeline tab Control+F changes nothing and the board stays shown.
  jw::ui::testing::press(screen, keys::letter('f'), jw::ui::kControl);
  EXPECT_TRUE(screen.exists(Finder::type<PipelineBoard>()));
  openTab("Notes");
  EXPECT_FALSE(searchHasFocus());
  jw::ui::testing::press(screen, keys::letter('f'), jw::ui::kControl);
  EXPECT_TRUE(searchHasFocus());
  // With the focus in the search, the typed text lands in searchQueryProvider.
  jw::ui::testing::type(screen, "milk");
  EXPECT_EQ(scope.read(searchQueryProvider), "milk");
}

TEST_F(HomeScreenTest, TheSearchNarrowsAtEveryKeystrokeAndTheClearButtonShowsAllAgain) {
  cloud.createUser();
  save(Note({.id = "a", .title = "Milk and bread"}));
  save(Note({.id = "b", .title = "Garden"}));
  showHome();
  openTab("Notes");
  EXPECT_EQ(cardTitles().size(), 2U);
  EXPECT_FALSE(screen.exists(Finder::icon(icons::close)));
  typeSearch("mi");
  // "mi" finds "Milk and bread", so the search is expected to ignore case.
  EXPECT_THAT(cardTitles(), ElementsAre("Milk and bread"));
  typeSearch("x");
  EXPECT_TRUE(screen.exists(Finder::text("No matches")));
  EXPECT_TRUE(screen.exists(Finder::text("Try a different search")));
  // The clear button empties the query and hides itself again.
  screen.tap(Finder::icon(icons::close));
  screen.pump();
  EXPECT_EQ(scope.read(searchQueryProvider), "");
  EXPECT_EQ(cardTitles().size(), 2U);
  EXPECT_FALSE(screen.exists(Finder::icon(icons::close)));

  // Blanks count as searching: the clear button shows and every note stays listed.
  typeSearch("   ");
  EXPECT_TRUE(screen.exists(Finder::icon(icons::close)));
  EXPECT_EQ(cardTitles().size(), 2U);
  // The search survives other tabs.
  openTab("To-Do");
  openTab("Notes");
  EXPECT_TRUE(screen.exists(Finder::icon(icons::close)));
}

TEST_F(HomeScreenTest, AnEmptyListInvitesToCreateANote) {
  cloud.createUser();
  showHome();
  openTab("Notes");
  EXPECT_TRUE(screen.exists(Finder::text("No notes yet")));
  EXPECT_TRUE(screen.exists(Finder::text("Tap + to create one")));
  EXPECT_TRUE(screen.exists(Finder::icon(icons::note_outlined)));
}

TEST_F(HomeScreenTest, TheLastCardScrollsClearOfTheFloatingButtons) {
  cloud.createUser();
  // Twelve notes make the list longer than the window, so it has to scroll.
  for (int i = 0; i < 12; ++i) {
    // Built without a string sum, which g++ 12 warns about here by mistake.
    const std::string number = std::to_string(i);
    save(Note(
        {.id = std::string("n").append(number), .title = std::string("Note ").append(number)}));
  }
  showHome();
  openTab("Notes");
  // Twenty scrolls of 400 pixels each are more than the list needs to reach its end.
  for (int turn = 0; turn < 20; ++turn) {
    screen.scrollAt({640, 500}, {0, 400});
    screen.pump();
  }
  screen.settle();
  double lowest = 0;
  for (jw::ui::Element* card : screen.findAll(Finder::type<NoteCard>())) {
    lowest = std::max(lowest, card->windowRect()->bottom);
  }
  EXPECT_GT(lowest, 500) << "the list is scrolled to its end";
  // The lowest card must end at least 16 pixels above the top of the new-note button.
  EXPECT_LT(lowest, screen.rectOf(Finder::icon(icons::edit_note)).top - 16);
}

TEST_F(HomeScreenTest, ASwipeAsksAndOnlyDeleteDeletes) {
  cloud.createUser();
  save(Note({.id = "a", .title = "Keep me"}));
  save(Note({.id = "b"}));
  showHome();
  openTab("Notes");

  // From left to right nothing moves.
  screen.dragFrom(screen.centreOf(Finder::text("Keep me")), {500, 0});
  EXPECT_FALSE(screen.exists(Finder::text("This cannot be undone.")));

  swipeAway("Keep me");
  EXPECT_TRUE(screen.exists(Finder::text("Delete \"Keep me\"?")));
  screen.tap(Finder::text("Cancel"));
  screen.settle();
  EXPECT_EQ(cardTitles().size(), 2U);

  swipeAway("Keep me");
  screen.tapAt({20, 700});  // outside the dialog
  screen.settle();
  EXPECT_FALSE(screen.exists(Finder::text("This cannot be undone.")));
  EXPECT_EQ(cardTitles().size(), 2U);

  // Note "b" has no title, so its card reads "(untitled)" and the dialog calls it "this note".
  swipeAway("(untitled)");
  EXPECT_TRUE(screen.exists(Finder::text("Delete \"this note\"?")));
  screen.tap(Finder::text("Delete"));
  // Waits until the stream holds one note before the cards are checked.
  settleWhen([&] { return (*scope.read(notesStreamProvider).valueOrNull())->size() == 1; });
  EXPECT_THAT(cardTitles(), ElementsAre("Keep me"));
}

TEST_F(HomeScreenTest, AFailedDeletionBringsTheRowBackAndSaysWhy) {
  cloud.createUser();
  save(Note({.id = "a", .title = "Stubborn"}));
  showHome();
  openTab("Notes");
  // Every commit is refused from here on, so the delete fails and the row must come back with the
  // reason shown.
  cloud.backend().refuseCommits("permission-denied");
  swipeAway("Stubborn");
  screen.tap(Finder::text("Delete"));
  ASSERT_TRUE(pumpUntil([&] { return screen.exists(Finder::textContaining("Delete failed: ")); }));
  screen.settle();
  EXPECT_THAT(cardTitles(), ElementsAre("Stubborn"));
  // On failure, the message carries a description of the screen.
  EXPECT_TRUE(screen.exists(Finder::textContaining("Delete failed: "))) << screen.describeScreen();
}

TEST_F(HomeScreenTest, ThePipelineButtonPutsANoteOnTheBoardAndTakesItOff) {
  cloud.createUser();
  save(Note({.id = "a", .title = "Idea"}));
  showHome();
  openTab("Notes");
  // The add_task icon on the card puts the note on the board, and task_alt on the board takes it
  // off.
  screen.tap(Finder::icon(icons::add_task));
  settleWhen([&] { return (*scope.read(pipelineNotesProvider)).size() == 1; });
  openTab("Pipeline");
  EXPECT_TRUE(screen.exists(Finder::text("Idea")));
  screen.tap(Finder::icon(icons::task_alt));
  settleWhen([&] { return scope.read(pipelineNotesProvider)->empty(); });
  EXPECT_FALSE(screen.exists(Finder::text("Idea")));
}

TEST_F(HomeScreenTest, OpeningAChecklistGivesTheEditorTheNoteAndTheAppBarOpensPages) {
  cloud.createUser();
  save(Note({.id = "a", .title = "Groceries run", .type = NoteType::checklist}));
  showHome();
  openTab("Notes");
  screen.tap(Finder::text("Groceries run"));
  screen.pump();
  ASSERT_NE(editor(), nullptr);
  // Tapping the card opens the editor with note "a" itself.
  EXPECT_EQ(editor()->note->id(), "a");
  closePage();
  screen.tap(Finder::icon(icons::folder_outlined));
  screen.pump();
  EXPECT_TRUE(screen.exists(Finder::type<FoldersScreen>()));
  closePage();
  screen.tap(Finder::icon(icons::settings_outlined));
  screen.pump();
  EXPECT_TRUE(screen.exists(Finder::type<SettingsScreen>()));
  closePage();
  // Two floating buttons show that the Notes tab is still selected after the pages close.
  EXPECT_EQ(floatingButtons().size(), 2U) << "back on the Notes tab";
}

}  // namespace
}  // namespace jotwell

namespace jotwell {
namespace {

// Pictures of the four tabs with a user's notes, written to the folder named by
// JW_SCREEN_PICTURES (skipped without it), for looking at.
class HomeScreenPictures : public testing::AppScreenFixture,
                           public ::testing::WithParamInterface<testing::Look> {
 protected:
  // The look sets the pixel ratio and the brightness of the window.
  HomeScreenPictures()
      : AppScreenFixture({.width = 1280,
                          .height = 720,
                          .devicePixelRatio = GetParam().ratio,
                          .brightness = GetParam().brightness()}) {}
  void SetUp() override {
    if (!testing::pictureFolder()) {
      GTEST_SKIP() << "set JW_SCREEN_PICTURES to a folder to write the pictures";
    }
  }
  void picture(const std::string& name) {
    // Runs 300 ms of frames and then one more before writing the picture.
    screen.pump(std::chrono::milliseconds(300));
    screen.pump();
    EXPECT_TRUE(screen.writePng(
        GetParam().file(*testing::pictureFolder(), std::string("home-").append(name))));
  }
  // createdAt is a base time plus day whole days, since 86'400'000'000 microseconds is one day, so
  // day 3 is three days after the base.
  Note note(std::string id, Note::Fields fields, std::int64_t day) {
    fields.id = std::move(id);
    fields.createdAt =
        DateTime::fromMicrosecondsSinceEpoch(1'800'000'000'000'000 + day * 86'400'000'000);
    return Note(std::move(fields));
  }
  // Notes are written at this time.
  testing::ScopedClock clock{testing::kMarch7Afternoon};
};

TEST_P(HomeScreenPictures, Write) {
  cloud.createUser();
  // The returned id of the Work folder is stored in note 1's folderId.
  const std::string work = cloud.wait(notes().createFolder("Work"));
  cloud.wait(notes().createFolder("Home"));
  // Builds the same day-based time as note() does, wrapped in an optional for the reminder and
  // pipeline fields.
  const auto added = [](int day) {
    return std::optional(
        DateTime::fromMicrosecondsSinceEpoch(1'800'000'000'000'000 + day * 86'400'000'000));
  };
  save(note(
      "1",
      {.title = "Quarterly planning",
       .body = "Goals for the next quarter:\nship the board\nhire two engineers\nreview the budget",
       .tags = {"work", "planning"},
       .folderId = work,
       .pinned = true},
      1));
  save(note("2",
            {.title = "Groceries for the weekend",
             .type = NoteType::checklist,
             .items = {{.id = "a", .text = "Milk", .done = true},
                       {.id = "b", .text = "Bread"},
                       {.id = "c", .text = "Tomatoes"},
                       {.id = "d", .text = "Coffee beans"},
                       {.id = "e", .text = "Olive oil"},
                       {.id = "f", .text = "Basil"}},
             .tags = {"home"}},
            2));
  save(note("3", {.title = "Call the dentist", .reminderAt = added(3)}, 3));
  save(note("4",
            {.title = "Launch blog post",
             .body = "Draft the announcement.",
             .pipelineAddedAt = added(4),
             .pipelineStage = PipelineStage::inProgress},
            4));
  save(note("5",
            {.title = "Onboarding guide",
             .tags = {"docs"},
             .pipelineAddedAt = added(5),
             .pipelineStage = PipelineStage::ideas},
            5));
  save(note("6",
            {.title = "Release 1.2",
             .pipelineAddedAt = added(6),
             .pipelineStage = PipelineStage::complete},
            6));
  // The To-Do and Groceries items are written through the quick list services, so those two tabs
  // have rows to show.
  cloud.wait(scope.read(quickListServiceProvider(QuickListKind::todo))->add("Renew passport"));
  cloud.wait(scope.read(quickListServiceProvider(QuickListKind::todo))->add("Book flights"));
  cloud.wait(scope.read(quickListServiceProvider(QuickListKind::grocery))->add("Apples"));
  show(HomeScreen{}, GetParam().mode());
  waitForNotes();
  picture("pipeline");
  screen.tap(Finder::text("To-Do"));
  picture("todo");
  screen.tap(Finder::text("Groceries"));
  picture("groceries");
  screen.tap(Finder::text("Notes"));
  // The folder bar keeps its room empty until the folders are there.
  ASSERT_TRUE(pumpUntil([&] { return shows("Work"); }));
  picture("notes");
}

// Runs Write once for each look from everyLook.
INSTANTIATE_TEST_SUITE_P(Looks, HomeScreenPictures, testing::everyLook());

}  // namespace
}  // namespace jotwell
