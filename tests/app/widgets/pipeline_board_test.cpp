/*
 * Checks the pipeline board, which lays five stage columns side by side and lets a note's card be
 * dragged between them. The fixture fixes the board in the top-left corner at a chosen width and
 * 640 high. It records the titles passed to the open and toggle callbacks and finds columns by
 * their dividers. Drags are driven by raw pointer events, so a test can inspect the screen
 * mid-drag before letting go. Writes are checked by counting the commits the cloud fake records.
 */
#include "widgets/pipeline_board.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/toolkit/material/containment/divider.h"
#include "platform/toolkit/material/progress/circular_progress.h"
#include "platform/toolkit/material/theme/theme.h"
#include "tests/app/support/app_screen_fixture.h"
#include "tests/app/support/scoped_clock.h"
#include "text/date_format.h"
#include "widgets/note_card.h"

namespace jotwell {
namespace {

using jw::ui::Offset;
using jw::ui::Rect;
using jw::ui::testing::Finder;
using ::testing::ElementsAre;

// Microseconds in one day: 86,400 seconds times a million.
constexpr std::int64_t kDay = 86'400'000'000;

// The stage time is a fixed base plus addedDay days, so a larger addedDay means a later time on
// the board.
Note onBoard(std::string id, std::string title, PipelineStage stage, std::int64_t addedDay) {
  return Note({.id = std::move(id),
               .title = std::move(title),
               .pipelineAddedAt =
                   DateTime::fromMicrosecondsSinceEpoch(1'800'000'000'000'000 + addedDay * kDay),
               .pipelineStage = stage});
}

class PipelineBoardTest : public testing::AppScreenFixture {
 protected:
  PipelineBoardTest() : AppScreenFixture({.width = 1700, .height = 720}) {}
  void showBoard(double width = 1280) {
    show(jw::ui::Align{.alignment = jw::ui::Alignment::topLeft(),
                       .child = jw::ui::SizedBox{
                           .width = width,
                           .height = 640,
                           .child = PipelineBoard{
                               .onOpen = [this](jw::ui::BuildContext&,
                                                Note note) { opened.push_back(note.title()); },
                               .onTogglePipeline = [this](Note note) -> jw::async::Future<void> {
                                 toggled.push_back(note.title());
                                 co_return;
                               }}}});
  }
  // The five columns' places, in board order (each column's divider spans its width).
  std::vector<Rect> columns() const {
    // Each column draws a divider across its width, so the divider rectangles stand for the
    // columns in left-to-right order.
    std::vector<Rect> rects;
    for (jw::ui::Element* e : screen.findAll(Finder::type<jw::ui::Divider>())) {
      rects.push_back(*e->windowRect());
    }
    return rects;
  }
  bool scrollsSideways() const { return screen.exists(Finder::type<jw::ui::ScrollView>()); }
  // A point inside the drop area of the column at `index`.
  Offset dropPointOf(std::size_t index) const {
    const Rect divider = columns().at(index);
    return {divider.centre().x, divider.bottom + 200};
  }
  // Presses on the card titled `title` and moves it to `to`, holding the button.
  void pickUp(const std::string& title, Offset to) {
    // The pointer first moves to the title and presses there. It then travels in eight equal steps
    // of an eighth of the way, pumping a frame before each step. The button stays down, so the
    // drag is still live when this returns.
    const Offset from = screen.centreOf(Finder::text(title));
    screen.pointer(JW_POINTER_MOVE, from, 0);
    screen.pointer(JW_POINTER_DOWN, from, JW_BUTTON_PRIMARY);
    for (int i = 1; i <= 8; ++i) {
      screen.pump();
      screen.pointer(JW_POINTER_MOVE, from + (to - from) * (i / 8.0), JW_BUTTON_PRIMARY);
    }
    screen.pump();
  }
  void letGo(Offset at) {
    screen.pointer(JW_POINTER_UP, at, 0);
    screen.pump();
  }
  std::vector<std::string> opened;
  std::vector<std::string> toggled;
  // Notes are written at this time.
  testing::ScopedClock clock{testing::kMarch7Afternoon};
};

TEST_F(PipelineBoardTest, ColumnsShareTheWidthDownToTwoHundredAndThenTheRowScrolls) {
  cloud.createUser();
  struct Case {
    double width;
    double columnWidth;
    bool scrolls;
  };
  // Five columns plus 12 of padding at each end and four 12-wide gaps take 5w + 72, so at 200 each
  // the board needs 1072. At 1071 the columns stay 200 and the row scrolls; at 1072 it just fits;
  // at 1600 each column gets (1600 - 72) / 5 = 305.6.
  for (const Case c :
       {Case{1071, 200, true}, Case{1072, 200, false}, Case{1600, (1600 - 72) / 5.0, false}}) {
    SCOPED_TRACE(c.width);
    showBoard(c.width);
    waitForNotes();
    const std::vector<Rect> rects = columns();
    ASSERT_EQ(rects.size(), 5U) << screen.describeScreen();
    EXPECT_EQ(scrollsSideways(), c.scrolls);
    EXPECT_DOUBLE_EQ(rects[0].left, 12);
    for (std::size_t i = 0; i < rects.size(); ++i) {
      EXPECT_NEAR(rects[i].width(), c.columnWidth, 1e-6);
      if (i > 0) {
        EXPECT_NEAR(rects[i].left - rects[i - 1].right, 12, 1e-6);
      }
    }
    if (!c.scrolls) {
      EXPECT_NEAR(rects[4].right, c.width - 12, 1e-6);
    }
  }
}

TEST_F(PipelineBoardTest, ShowsEachStagesNotesWithTheirCountsAndEmptyColumns) {
  cloud.createUser();
  showBoard();
  save(onBoard("a", "Older idea", PipelineStage::ideas, 1));
  save(onBoard("b", "Newer idea", PipelineStage::ideas, 2));
  save(onBoard("c", "Shipping", PipelineStage::complete, 3));
  save(Note({.id = "d", .title = "Not on the board"}));
  screen.settle();
  const std::string time = formatMonthDayTime(clock.now());
  // Within a column the later stage time comes first: the day 2 "Newer idea" sits above the day 1
  // "Older idea". Each column heads with its name and note count, an empty one reads "Empty", and
  // the note with no stage shows nowhere.
  EXPECT_THAT(screen.texts(),
              ElementsAre("Ideas", "2", "Newer idea", time, "Older idea", time, "Planning", "0",
                          "Empty", "In Progress", "0", "Empty", "Final Stages", "0", "Empty",
                          "Complete", "1", "Shipping", time))
      << screen.describeScreen();
}

TEST_F(PipelineBoardTest, DroppingOnAnotherColumnWritesTheStageAndItsOwnColumnWritesNothing) {
  cloud.createUser();
  showBoard();
  save(onBoard("a", "Plan me", PipelineStage::planning, 1));
  screen.settle();
  const std::size_t before = cloud.commits().size();

  // Over its own column: no tint, no "Drop here", and letting go writes nothing.
  pickUp("Plan me", dropPointOf(1) + Offset{0, 40});
  // Index 1 is Planning, the note's own column, so hovering there shows no drop hint.
  EXPECT_FALSE(screen.exists(Finder::text("Drop here")));
  letGo(dropPointOf(1) + Offset{0, 40});
  screen.settle();
  EXPECT_EQ(cloud.commits().size(), before);

  // Over an empty column that takes it: "Drop here" on the tinted area.
  pickUp("Plan me", dropPointOf(4));
  EXPECT_TRUE(screen.exists(Finder::text("Drop here")));
  // Over Complete, "Drop here" replaces that column's "Empty", leaving three of the four empty
  // columns marked.
  EXPECT_EQ(screen.findAll(Finder::text("Empty")).size(), 3U);
  letGo(dropPointOf(4));
  ASSERT_TRUE(cloud.runUntil([&] { return cloud.commits().size() == before + 1; }));
  // The drop writes one update to the note's document, touching only pipelineStage and updatedAt.
  EXPECT_THAT(cloud.commits().back(),
              ElementsAre(jw::cloud::testing::CommittedWrite{
                  "users/" + jw::cloud::Auth::instance().currentUser()->uid + "/notes/a",
                  "update",
                  {"pipelineStage", "updatedAt"}}));
  settleWhen([&] {
    const auto stages = scope.read(pipelineByStageProvider);
    return stages->at(PipelineStage::complete)->size() == 1;
  });
  screen.settle();
  // After the move Planning is empty too, so all four columns other than Complete read "Empty",
  // and the card sits right of Complete's left edge.
  EXPECT_EQ(screen.findAll(Finder::text("Empty")).size(), 4U);
  EXPECT_GT(screen.rectOf(Finder::text("Plan me")).left, columns()[4].left);
}

TEST_F(PipelineBoardTest, TheDraggedCardStaysFaintAndTheFeedbackFollowsThePointer) {
  cloud.createUser();
  showBoard();
  save(onBoard("a", "Carry me", PipelineStage::ideas, 1));
  screen.settle();
  const Offset to = dropPointOf(2);
  pickUp("Carry me", to);
  const std::vector<jw::ui::Element*> cards = screen.findAll(Finder::type<NoteCard>());
  // While dragging there are two cards: the source left in place, and a 260-wide copy that follows
  // the pointer, last in tree order.
  ASSERT_EQ(cards.size(), 2U) << "the source card and the one that follows the pointer";
  const Rect feedback = *cards.back()->windowRect();
  EXPECT_DOUBLE_EQ(feedback.width(), 260);
  bool faint = false;
  // Walks up from the source card to find an Opacity of 0.35 above it, which is how the source
  // card shows faint.
  for (jw::ui::Element* e = cards.front()->parent(); e != nullptr && !faint; e = e->parent()) {
    faint =
        e->control().is<jw::ui::Opacity>() && e->control().as<jw::ui::Opacity>().opacity == 0.35;
  }
  EXPECT_TRUE(faint);
  // Outside every column the drop changes nothing.
  screen.pointer(JW_POINTER_MOVE, {640, 700}, JW_BUTTON_PRIMARY);
  screen.pump();
  const std::size_t before = cloud.commits().size();
  letGo({640, 700});
  screen.settle();
  EXPECT_EQ(cloud.commits().size(), before);
  // After a drop outside every column, the following copy is gone and only the source card
  // remains.
  EXPECT_EQ(screen.findAll(Finder::type<NoteCard>()).size(), 1U);
}

TEST_F(PipelineBoardTest, ATapOpensAndThePipelineButtonTakesTheNoteOffWithoutOpening) {
  cloud.createUser();
  showBoard();
  save(onBoard("a", "Open me", PipelineStage::inProgress, 1));
  screen.settle();
  screen.tap(Finder::text("Open me"));
  screen.tap(Finder::icon(jw::ui::icons::task_alt));
  EXPECT_THAT(opened, ElementsAre("Open me"));
  EXPECT_THAT(toggled, ElementsAre("Open me"));
}

TEST_F(PipelineBoardTest, AMoveOfANoteWithoutAStageWritesIdeasAndTheSameStageWritesNothing) {
  cloud.createUser();
  save(Note({.id = "a", .title = "t"}));
  const std::size_t before = cloud.commits().size();
  // _moveTo is called directly with the board's scope; moving a note to the stage it already has
  // makes no commit.
  cloud.wait(PipelineBoard::_moveTo(&scope, onBoard("a", "t", PipelineStage::ideas, 1),
                                    PipelineStage::ideas));
  EXPECT_EQ(cloud.commits().size(), before);
  Note::Fields unstaged = onBoard("a", "t", PipelineStage::ideas, 1).fields();
  // With the stage cleared, a move to ideas counts as a change and writes once.
  unstaged.pipelineStage.reset();
  cloud.wait(PipelineBoard::_moveTo(&scope, Note(unstaged), PipelineStage::ideas));
  EXPECT_EQ(cloud.commits().size(), before + 1);
}

TEST_F(PipelineBoardTest, ShowsOnlyTheProgressWhileLoadingAndOnlyTheFailureAfterOne) {
  cloud.createUser();
  showBoard();
  // Before any notes arrive, the board shows only a progress indicator and no text.
  EXPECT_TRUE(screen.exists(Finder::type<jw::ui::CircularProgress>()));
  EXPECT_TRUE(screen.texts().empty());
  save(onBoard("a", "Fine", PipelineStage::ideas, 1));
  breakNotes();
  // After breakNotes the columns are gone, and the one text left is the failure message.
  EXPECT_FALSE(screen.exists(Finder::type<jw::ui::Divider>()));
  ASSERT_EQ(screen.texts().size(), 1U);
  EXPECT_THAT(screen.texts()[0], ::testing::StartsWith("Failed to load pipeline:\n"));
}

}  // namespace
}  // namespace jotwell
