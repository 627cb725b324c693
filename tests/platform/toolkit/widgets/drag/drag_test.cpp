/*
 * Drives the drag widgets through ScreenTester with synthetic pointer events: a Draggable card
 * over two DragTargets, a one-way Dismissible with an async confirmation, ReorderableColumn's
 * reported indices and the shifts it draws rows at mid-drag, and views that scroll while a drag is
 * held near their edge. Each step sends a pointer event and pumps a frame, then reads the outcome
 * from labels, keys, element rects or recorded callbacks; settle runs frames until none is asked
 * for.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <utility>
#include <vector>

#include "platform/toolkit/widgets/drag/dismissible.h"
#include "platform/toolkit/widgets/drag/drag_target.h"
#include "platform/toolkit/widgets/drag/draggable.h"
#include "platform/toolkit/widgets/drag/reorderable_column.h"
#include "platform/toolkit/widgets/navigation/window_frame.h"
#include "platform/toolkit/widgets/widgets.h"
#include "tests/support/screen_tester.h"

namespace jw::ui {
namespace {

using testing::Finder;
using testing::ScreenTester;

// A keyed fixed-size box with a text label: the key finds its rect, the label shows its state.
Control box(Key key, std::string label, double width = 100, double height = 40) {
  return Container{.key = std::move(key),
                   .width = width,
                   .height = height,
                   .child = Text{.text = std::move(label)}};
}

// Two columns: one takes even numbers, the other takes nothing; a card holds 4 on the left.
class DragTest : public ::testing::Test {
 protected:
  // A 200 by 400 target whose label shows its hover state; it takes only even ints, and only when
  // takesEven is set.
  Control column(const char* name, bool takesEven) {
    return DragTarget{.accepts =
                          [takesEven](const std::any& d) {
                            // The pointer form of any_cast yields null for data that is not an
                            // int, so such data is refused instead of throwing.
                            const int* n = std::any_cast<int>(&d);
                            return takesEven && n != nullptr && *n % 2 == 0;
                          },
                      .onDrop =
                          [this, name](const std::any& d) {
                            dropped.push_back(std::string(name) + " got " +
                                              std::to_string(std::any_cast<int>(d)));
                          },
                      .builder =
                          [name](BuildContext&, DragHover hover) {
                            // accepted is tested before active: a hovering drag the target takes
                            // reads "drop here", one it turns down reads "refused".
                            const std::string state = hover.accepted ? " (drop here)"
                                                      : hover.active ? " (refused)"
                                                                     : "";
                            return box(Key(name), name + state, 200, 400);
                          }};
  }
  void show() {
    // The card carries 4 and sits at 20,100 over the left column, which takes nothing; the right
    // column beside it takes even numbers.
    screen.show(WindowFrame{
        .home = Row{
            .children = {
                Stack{.children = {column("left", false),
                                   Positioned{.left = 20,
                                              .top = 100,
                                              .child = Draggable{.data = 4,
                                                                 .child = box("card", "card"),
                                                                 .childWhenDragging = box(
                                                                     "placeholder", "placeholder"),
                                                                 .onDragEnd =
                                                                     [this](bool taken) {
                                                                       ended.push_back(taken);
                                                                     }}}}},
                column("right", true),
            }}});
    // Tests start from a finished first layout with no frames pending.
    screen.settle();
  }
  // One pointer event then one frame, so labels and rects reflect the event before the checks.
  void pointer(std::uint32_t kind, Offset at, std::uint32_t buttons) {
    screen.pointer(kind, at, buttons);
    screen.pump();
  }

  ScreenTester screen;
  std::vector<std::string> dropped;
  std::vector<bool> ended;
};

TEST_F(DragTest, TargetsKnowHoverAndTakeOnlyWhatTheyAccept) {
  show();
  const Rect card = screen.rectOf(Finder::key("card"));
  // A point inside the card, reused for the second drag once the card is back in its place.
  const Offset grab = card.topLeft() + Offset{10, 5};
  pointer(JW_POINTER_DOWN, grab, JW_BUTTON_PRIMARY);
  pointer(JW_POINTER_MOVE, grab + Offset{30, 0}, JW_BUTTON_PRIMARY);
  // The card is still over the left column, which sees the drag but refuses 4.
  EXPECT_TRUE(screen.exists(Finder::text("left (refused)")));
  EXPECT_TRUE(screen.exists(Finder::text("placeholder")));
  // The feedback keeps the offset at which the card was grabbed.
  const Rect feedback = screen.rectOf(Finder::key("card"));
  EXPECT_EQ(feedback.topLeft(), (card.topLeft() + Offset{30, 0}));

  // Over the right column: left returns to its plain label and right shows it would take the card.
  pointer(JW_POINTER_MOVE, {300, 200}, JW_BUTTON_PRIMARY);
  EXPECT_TRUE(screen.exists(Finder::text("left")));
  EXPECT_TRUE(screen.exists(Finder::text("right (drop here)")));
  pointer(JW_POINTER_MOVE, {100, 200}, JW_BUTTON_PRIMARY);
  pointer(JW_POINTER_UP, {100, 200}, 0);  // dropped where it is refused
  screen.settle();
  EXPECT_TRUE(dropped.empty());
  EXPECT_TRUE(screen.exists(Finder::text("left")));
  // The refused drop ends the drag without an onDrop call and the placeholder goes.
  EXPECT_FALSE(screen.exists(Finder::text("placeholder")));

  screen.dragFrom(grab, Offset{300, 50});
  screen.settle();
  EXPECT_EQ(dropped, std::vector<std::string>{"right got 4"});
  // One entry per drag end: false for the refused drop, true for the one the right column took.
  EXPECT_EQ(ended, (std::vector<bool>{false, true}));
  EXPECT_TRUE(screen.exists(Finder::text("right")));
}

// Only a leftward swipe far enough triggers confirm; a false answer slides the row back, a true
// one calls onDismissed and removes the row.
TEST(Dismissible, SwipesOneWayAndTheConfirmationCanKeepTheRow) {
  ScreenTester screen;
  std::vector<std::string> heard;
  bool answer = false;
  screen.show(WindowFrame{
      .home = Column{.children = {Dismissible{.key = "row",
                                              .background = box("background", "delete"),
                                              .confirm = [&]() -> async::Future<bool> {
                                                heard.push_back("asked");
                                                // The coroutine reads answer when it is called, so
                                                // setting answer later changes the next
                                                // confirmation.
                                                co_return answer;
                                              },
                                              .onDismissed = [&] { heard.push_back("dismissed"); },
                                              .child = box("content", "Milk", 400)},
                                  box("next", "Eggs", 400)}}});
  const Rect row = screen.rectOf(Finder::key("content"));
  screen.drag(Finder::key("content"), {300, 0});  // the wrong way: nothing moves
  screen.settle();
  EXPECT_TRUE(heard.empty());
  screen.drag(Finder::key("content"), {-100, 0});  // not far enough
  screen.settle();
  EXPECT_TRUE(heard.empty());
  // Both failed swipes leave the row exactly where it was.
  EXPECT_EQ(screen.rectOf(Finder::key("content")), row);

  screen.drag(Finder::key("content"), {-300, 0});
  screen.settle();
  EXPECT_EQ(heard, std::vector<std::string>{"asked"});
  EXPECT_EQ(screen.rectOf(Finder::key("content")), row) << "kept: it slid back";
  // Sliding back also hides the background again.
  EXPECT_FALSE(screen.exists(Finder::text("delete")));

  answer = true;
  screen.drag(Finder::key("content"), {-300, 0});
  screen.settle();
  // The second full swipe asks again, and only its true answer leads to onDismissed.
  EXPECT_EQ(heard, (std::vector<std::string>{"asked", "asked", "dismissed"}));
  EXPECT_FALSE(screen.exists(Finder::text("Milk")));
  EXPECT_EQ(screen.rectOf(Finder::key("next")).top, row.top) << "the rows below move up";
}

// onReorder only records, so the rows stay A, B, C and every index refers to that order; the
// target counts gaps with the dragged row still in place, so for three rows it runs 0 to 3.
TEST(ReorderableColumn, ReportsTheGapCountedWithTheDraggedRow) {
  ScreenTester screen;
  std::vector<std::pair<std::size_t, std::size_t>> moves;
  // Each row has a handle box labelled "=" beside a box named and labelled with the row's name.
  const auto row = [](const char* name) {
    return Control(
        Row{.key = name,
            .children = {ReorderHandle{.child = box(std::string("handle ") + name, "=", 30)},
                         box(name, name, 200)}});
  };
  screen.show(WindowFrame{
      .home = Align{.alignment = Alignment::topLeft(),
                    .child = ReorderableColumn{.children = {row("A"), row("B"), row("C")},
                                               .onReorder = [&](std::size_t from, std::size_t to) {
                                                 moves.emplace_back(from, to);
                                               }}}});
  screen.drag(Finder::key("handle A"), {0, 100});  // below C
  screen.settle();
  screen.drag(Finder::key("handle C"), {0, -100});  // above A
  screen.settle();
  screen.drag(Finder::key("handle B"), {0, 5});  // dropped where it was
  screen.settle();
  screen.drag(Finder::text("A"), {0, 100});  // rows move only by their handle
  screen.settle();
  // A below C is gap 3, C above A is gap 0, and B nudged 5 px down lands in gap 2, just under its
  // own place, since gaps 1 and 2 both border B; the drag on A's text, not its handle, adds
  // nothing.
  EXPECT_EQ(moves, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 3}, {2, 0}, {1, 2}}));
}

// How far the column draws the row named `name` from its place, up or down (the first text of
// that name in tree order is the column's, the copy that follows the pointer comes after it).
double shiftOf(const ScreenTester& screen, const char* name) {
  const Element* text = screen.findAll(Finder::key(std::string("text ") + name)).front();
  // Walks up to the nearest Transformed ancestor, whose vertical translation is the shift; with
  // none the row is drawn at its place.
  for (const Element* e = text; e != nullptr; e = e->parent()) {
    if (e->control().is<Transformed>()) {
      return e->control().as<Transformed>().translation.y;
    }
  }
  return 0;
}

TEST(ReorderableColumn, WhileDraggingTheRowsPassedMoveAsideAndTheRowShowsWhereItLands) {
  ScreenTester screen;
  std::vector<std::pair<std::size_t, std::size_t>> moves;
  // Rows of unequal height, so the shifts below show which heights the column uses.
  const auto row = [](const char* name, double height) {
    return Control(Row{
        .key = name,
        .children = {ReorderHandle{.child = box(std::string("handle ") + name, "=", 30, height)},
                     box(std::string("text ") + name, name, 200, height)}});
  };
  screen.show(WindowFrame{
      .home = Align{
          .alignment = Alignment::topLeft(),
          .child = ReorderableColumn{
              .children = {row("A", 40), row("B", 30), row("C", 50)},
              .onReorder = [&](std::size_t from, std::size_t to) { moves.emplace_back(from, to); },
              .draggedRow = [](BuildContext&, Control dragged) -> Control {
                // Wrapping the dragged row in a keyed SizedBox lets the test find the copy that
                // follows the pointer.
                return SizedBox{.key = "copy", .child = std::move(dragged)};
              }}}});
  screen.settle();
  // Heights 40, 30 and 50 stack A at 0 to 40, B at 40 to 70 and C at 70 to 120 within the column,
  // and the handle spans its row, so A's centre starts at 20.
  const Offset grab = screen.centreOf(Finder::key("handle A"));
  const auto moveTo = [&](double dy) {
    screen.pointer(JW_POINTER_MOVE, grab + Offset{0, dy}, JW_BUTTON_PRIMARY);
    screen.pump();
  };
  screen.pointer(JW_POINTER_DOWN, grab, JW_BUTTON_PRIMARY);
  screen.pump();
  moveTo(10);
  EXPECT_TRUE(screen.exists(Finder::key("copy"))) << "the copy is the one draggedRow makes";

  struct Case {
    double dy;  // from where A was picked up, at its centre
    double a, b, c;
  };
  // At dy 40 A's centre is at 60, past B's centre at 55: B moves up by A's height, 40, and A is
  // drawn 30 lower, below B. At dy 90 it is at 110, past C's centre at 95: C also moves up 40 and
  // A is drawn 30 + 50 = 80 lower.
  for (const Case& step : {Case{10, 0, 0, 0},       // still over its own place
                           Case{40, 30, -40, 0},    // past B's centre: B moves up, A below it
                           Case{90, 80, -40, -40},  // past C's centre too
                           Case{0, 0, 0, 0}}) {     // back: every row in its place
    moveTo(step.dy);
    EXPECT_EQ(shiftOf(screen, "A"), step.a) << "at " << step.dy;
    EXPECT_EQ(shiftOf(screen, "B"), step.b) << "at " << step.dy;
    EXPECT_EQ(shiftOf(screen, "C"), step.c) << "at " << step.dy;
  }
  moveTo(40);
  screen.pointer(JW_POINTER_UP, grab + Offset{0, 40}, 0);
  screen.settle();
  // Released at dy 40, A lands in gap 2, after B, counted with A still in its place.
  EXPECT_EQ(moves, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 2}}));
  EXPECT_FALSE(screen.exists(Finder::key("copy")));
  EXPECT_EQ(shiftOf(screen, "B"), 0) << "dropped, the column draws its rows where they are";
}

}  // namespace
}  // namespace jw::ui

namespace jw::ui {
namespace {

// A draggable in a horizontal view made wider by a 1900 px box; the view scrolls only while the
// held pointer stays in the band near an edge.
TEST(DragScroll, AHeldDragNearAnEdgeScrollsTheViewUntilItEndsOrThePointerLeavesTheBand) {
  ScrollController scroll;  // before the screen, whose view uses it until the screen goes
  testing::ScreenTester screen;
  std::vector<Control> cards;
  cards.push_back(Draggable{.data = 1, .child = box("first", "first")});
  cards.push_back(SizedBox{.width = 1900, .height = 40});
  screen.show(WindowFrame{.home = ScrollView{.axis = Axis::horizontal,
                                             .controller = &scroll,
                                             .child = Row{.children = std::move(cards)}}});
  screen.settle();
  const Offset grab = screen.centreOf(testing::Finder::text("first"));
  const auto move = [&](std::uint32_t kind, Offset at, std::uint32_t buttons) {
    screen.pointer(kind, at, buttons);
    screen.pump();
  };
  move(JW_POINTER_DOWN, grab, JW_BUTTON_PRIMARY);
  move(JW_POINTER_MOVE, grab + Offset{40, 0}, JW_BUTTON_PRIMARY);
  EXPECT_EQ(scroll.offset(), 0) << "away from the edges nothing scrolls";

  move(JW_POINTER_MOVE, {790, grab.y}, JW_BUTTON_PRIMARY);  // held near the right edge
  // 30 frames, half a second at 60 frames a second, with the pointer 10 px inside the 800 px wide
  // view.
  for (int i = 0; i < 30; ++i) {
    screen.pump();
  }
  const double afterHalfASecond = scroll.offset();
  EXPECT_GT(afterHalfASecond, 200);  // about 1200 px/s at 10 px from the edge
  EXPECT_LT(afterHalfASecond, 700);

  move(JW_POINTER_MOVE, {400, grab.y}, JW_BUTTON_PRIMARY);  // out of the band: it stops
  for (int i = 0; i < 10; ++i) {
    screen.pump();
  }
  const double stopped = scroll.offset();
  // The tolerance covers scrolling in the frames around the move; the next ten frames must not
  // change the offset at all.
  EXPECT_NEAR(stopped, afterHalfASecond, 50);
  for (int i = 0; i < 10; ++i) {
    screen.pump();
  }
  EXPECT_EQ(scroll.offset(), stopped);
  move(JW_POINTER_UP, {400, grab.y}, 0);
  EXPECT_EQ(screen.settle(), 0) << "no frames once the drag is over";
}

// Forty 40 px rows make a 1600 px column in a view 600 px tall, so about 15 rows are in view
// before any scrolling.
TEST(DragScroll, ARowHeldNearTheEdgeOfItsViewScrollsItAndDropsAmongTheRowsScrolledTo) {
  ScrollController scroll;
  testing::ScreenTester screen;
  std::vector<std::pair<std::size_t, std::size_t>> moves;
  std::vector<Control> rows;
  for (int i = 0; i < 40; ++i) {
    const std::string name = "row " + std::to_string(i);
    rows.push_back(Row{.key = name,
                       .children = {ReorderHandle{.child = box("handle " + name, "=", 30)},
                                    box(name, name, 200)}});
  }
  screen.show(WindowFrame{
      .home =
          ScrollView{.controller = &scroll,
                     .child = ReorderableColumn{.children = std::move(rows),
                                                .onReorder = [&](std::size_t from, std::size_t to) {
                                                  moves.emplace_back(from, to);
                                                }}}});
  screen.settle();
  const Offset grab = screen.centreOf(testing::Finder::key("handle row 0"));
  const auto move = [&](std::uint32_t kind, Offset at, std::uint32_t buttons) {
    screen.pointer(kind, at, buttons);
    screen.pump();
  };
  move(JW_POINTER_DOWN, grab, JW_BUTTON_PRIMARY);
  move(JW_POINTER_MOVE, grab + Offset{0, 40}, JW_BUTTON_PRIMARY);
  EXPECT_EQ(scroll.offset(), 0) << "away from the edges nothing scrolls";

  const Offset held{grab.x, 590};  // 10 px above the bottom edge
  move(JW_POINTER_MOVE, held, JW_BUTTON_PRIMARY);
  for (int i = 0; i < 30; ++i) {
    screen.pump();
  }
  EXPECT_GT(scroll.offset(), 200);  // about 950 px/s at 10 px from the edge
  EXPECT_LT(scroll.offset(), 700);

  // The release pumps once, and the reported target must count the rows the view scrolled past.
  move(JW_POINTER_UP, held, 0);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].first, 0u);
  // Without the scrolling the row would land at most below the 15th.
  EXPECT_GT(moves[0].second, 20u);
  // Read right after the release frame, so settle below must leave the view where the drop left
  // it.
  const double dropped = scroll.offset();
  screen.settle();
  EXPECT_EQ(scroll.offset(), dropped) << "the view stops with the drag";
}

}  // namespace
}  // namespace jw::ui
