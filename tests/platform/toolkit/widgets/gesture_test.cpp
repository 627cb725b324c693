/*
 * Gesture tests run once per device pixel ratio. The fixture's callbacks record event names in
 * heard and add drag deltas into dragged. Every position is given in logical pixels, so both
 * ratios must produce the same record. tapTarget and card build the detector trees the tests press
 * on, and each test then reads heard or dragged.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/toolkit/widgets/widgets.h"
#include "tests/support/screen_tester.h"

namespace jw::ui {
namespace {

using ::testing::ElementsAre;
using testing::Finder;
using testing::ScreenTester;

class GestureTest : public ::testing::TestWithParam<double> {
 protected:
  // name is captured as a pointer, so callers pass string literals.
  Control tapTarget(const char* name, double w, double h, Control child = {}) {
    return GestureDetector{.onTap = [this, name] { heard.push_back(std::string("tap ") + name); },
                           .child = Container{.key = name,
                                              .width = w,
                                              .height = h,
                                              .color = Color{0xFFEEEEEE},
                                              .alignment = Alignment::center(),
                                              .child = child}};
  }
  // A card that can be tapped and dragged, holding a button.
  Control card() {
    // A 200 x 100 card pinned top-left, with a 30 x 30 button in its top-right corner.
    return Align{
        .alignment = Alignment::topLeft(),
        .child = GestureDetector{.onTap = [this] { heard.push_back("tap card"); },
                                 .onDragStart = [this](Offset) { heard.push_back("drag start"); },
                                 .onDragUpdate = [this](Offset d, Offset) { dragged += d; },
                                 .onDragEnd = [this](Offset) { heard.push_back("drag end"); },
                                 .child = Container{.key = "card",
                                                    .width = 200,
                                                    .height = 100,
                                                    .color = Color{0xFFDDDDDD},
                                                    .alignment = Alignment::topRight(),
                                                    .child = tapTarget("button", 30, 30)}}};
  }

  std::vector<std::string> heard;
  Offset dragged;
  // Each test gets a 400 x 300 logical window at the ratio it was instantiated with.
  ScreenTester tester{{.width = 400, .height = 300, .devicePixelRatio = GetParam()}};
};

// "above" covers 50..150 and is drawn later. (75, 75) hits both and goes to above, (25, 25) hits
// only below, (125, 125) hits only above, and (300, 300) hits nothing.
TEST_P(GestureTest, TheTopmostTargetUnderThePointerTakesTheTap) {
  tester.show(Stack{
      .children = {tapTarget("below", 100, 100),
                   Positioned{.left = 50, .top = 50, .child = tapTarget("above", 100, 100)}}});
  tester.tapAt({75, 75});
  tester.tapAt({25, 25});
  tester.tapAt({125, 125});
  tester.tapAt({300, 300});
  EXPECT_THAT(heard, ElementsAre("tap above", "tap below", "tap above"));
}

TEST_P(GestureTest, ACardTellsItsTapFromItsDragAndFromItsButton) {
  tester.show(card());
  const Offset middle = tester.centreOf(Finder::key("card"));

  // A small wobble under the slop still taps.
  tester.dragFrom(middle, {3, 2}, 2);
  EXPECT_THAT(heard, ElementsAre("tap card"));

  heard.clear();
  // A move past the slop becomes a drag, no tap is reported, and the deltas add up to the whole 60
  // x 10.
  tester.dragFrom(middle, {60, 10}, 6);
  EXPECT_THAT(heard, ElementsAre("drag start", "drag end"));
  EXPECT_NEAR(dragged.x, 60, 0.01);
  EXPECT_NEAR(dragged.y, 10, 0.01);

  heard.clear();
  // The card does not also report a tap when its button takes it.
  tester.tap(Finder::key("button"));
  EXPECT_THAT(heard, ElementsAre("tap button"));
}

// The long press fires without a tap, and the tap that follows fires without a long press.
TEST_P(GestureTest, ALongPressWinsOnlyWhenHeldStill) {
  tester.show(Align{
      .alignment = Alignment::topLeft(),
      .child = GestureDetector{
          .onTap = [this] { heard.push_back("tap"); },
          .onLongPress = [this](Offset) { heard.push_back("long press"); },
          .child =
              Container{.key = "t", .width = 100, .height = 100, .color = Color{0xFFEEEEEE}}}});
  tester.longPress(Finder::key("t"));
  tester.tap(Finder::key("t"));
  EXPECT_THAT(heard, ElementsAre("long press", "tap"));
}

TEST_P(GestureTest, AHorizontalSwipeIgnoresVerticalMoves) {
  tester.show(Align{
      .alignment = Alignment::topLeft(),
      .child = GestureDetector{
          .dragAxis = DragAxis::horizontal,
          .onDragUpdate = [this](Offset d, Offset) { dragged += d; },
          .child =
              Container{.key = "row", .width = 300, .height = 60, .color = Color{0xFFEEEEEE}}}});
  // A purely vertical drag on a horizontal detector reports no movement.
  tester.drag(Finder::key("row"), {0, 50});
  EXPECT_EQ(dragged, (Offset{0, 0}));
  tester.drag(Finder::key("row"), {-80, 10});
  EXPECT_NEAR(dragged.x, -80, 0.01);
  // The 10-pixel vertical part of the move is dropped, leaving y exactly 0.
  EXPECT_EQ(dragged.y, 0);
}

TEST_P(GestureTest, HoverEntersAndLeavesRegionsAndSetsTheirCursor) {
  tester.show(Align{
      .alignment = Alignment::topLeft(),
      .child = PointerRegion{.onEnter = [this](const PointerEvent&) { heard.push_back("enter"); },
                             .onExit = [this](const PointerEvent&) { heard.push_back("exit"); },
                             .cursor = MouseCursor::click,
                             .child = Container{.key = "r", .width = 50, .height = 50}}});
  // Entering sets the region's cursor. The move to (30, 30) stays inside and adds no event, and
  // leaving restores the basic cursor.
  tester.moveMouseTo({25, 25});
  EXPECT_EQ(tester.engine().cursor(), engine::CursorKind::click);
  tester.moveMouseTo({30, 30});
  tester.moveMouseTo({100, 100});
  EXPECT_EQ(tester.engine().cursor(), engine::CursorKind::basic);
  EXPECT_THAT(heard, ElementsAre("enter", "exit"));
}

// Runs every test at 1.0 and at 1.5.
INSTANTIATE_TEST_SUITE_P(Ratios, GestureTest, ::testing::Values(1.0, 1.5));

}  // namespace
}  // namespace jw::ui
