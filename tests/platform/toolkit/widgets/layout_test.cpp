/*
 * Checks where layout controls place their children, which impossible layouts throw a ControlError
 * and with what message, and how text sizes itself. Each case is shown in a 400 by 300
 * ScreenTester, and its keyed boxes are read back as window rectangles. The suite runs at device
 * pixel ratios 1.0 and 1.5 with the same expected rectangles, so every expectation is in logical
 * units. One tester is reused within each test, and each show replaces the tree before it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/toolkit/widgets/widgets.h"
#include "tests/support/screen_tester.h"

namespace jw::ui {
namespace {

using testing::Finder;
using testing::ScreenTester;

// A fixed-size box with a key, so that Finder::key can find its rectangle after layout.
Control box(const char* key, double w, double h) {
  return SizedBox{.key = key, .width = w, .height = h};
}

struct LayoutCase {
  const char* name;
  Control screen;
  // Each keyed box's expected rectangle in the window.
  std::vector<std::pair<const char*, Rect>> expected;
};

class LayoutTest : public ::testing::TestWithParam<double> {
 protected:
  // The window size stays 400 by 300 for both ratios; only the pixel density changes.
  ScreenTester tester{{.width = 400, .height = 300, .devicePixelRatio = GetParam()}};
};

TEST_P(LayoutTest, ControlsPlaceTheirChildrenAsDescribed) {
  // Row case: a takes 50, leaving 350 shared 1:2, so b is 116.666 wide (50 to 166.666) and c is
  // 233.333 wide (to 400). The children are centred on the 300-high cross axis: a at (300-20)/2 =
  // 140, c at 145. Space between: the 100 left over splits into two gaps of 50. Centred column:
  // 20+10+30 = 60 high, so it starts at 120. Wrap: a third 150 would end at 470, past 400, so c
  // starts a new run at 30+5. WidthBuilder: 400 picks the wide box, 400/4 = 100.
  const LayoutCase cases[] = {
      {"row: fixed then two flexible shares",
       Row{.children = {box("a", 50, 20), Expanded{.child = SizedBox{.key = "b", .height = 20}},
                        Expanded{.flex = 2, .child = SizedBox{.key = "c", .height = 10}}}},
       {{"a", {0, 140, 50, 160}}, {"b", {50, 140, 166.666, 160}}, {"c", {166.666, 145, 400, 155}}}},
      {"row: space between, aligned to the top, with spacing",
       Row{.mainAxisAlignment = MainAxisAlignment::spaceBetween,
           .crossAxisAlignment = CrossAxisAlignment::start,
           .children = {box("a", 100, 10), box("b", 100, 30), box("c", 100, 20)}},
       {{"a", {0, 0, 100, 10}}, {"b", {150, 0, 250, 30}}, {"c", {300, 0, 400, 20}}}},
      {"column of its children's height, centred",
       Center{.child = Column{.mainAxisSize = MainAxisSize::min,
                              .spacing = 10,
                              .children = {box("a", 40, 20), box("b", 80, 30)}}},
       {{"a", {180, 120, 220, 140}}, {"b", {160, 150, 240, 180}}}},
      {"column stretching across, padded",
       Padding{.padding = EdgeInsets{.left = 10, .top = 5, .right = 30},
               .child = Column{.crossAxisAlignment = CrossAxisAlignment::stretch,
                               .children = {SizedBox{.key = "a", .height = 20}}}},
       {{"a", {10, 5, 370, 25}}}},
      {"wrap into lines",
       Wrap{.spacing = 10,
            .runSpacing = 5,
            .children = {box("a", 150, 20), box("b", 150, 30), box("c", 150, 20)}},
       {{"a", {0, 5, 150, 25}}, {"b", {160, 0, 310, 30}}, {"c", {0, 35, 150, 55}}}},
      {"stack: aligned and positioned children",
       Align{.alignment = Alignment::topLeft(),
             .child =
                 Stack{.alignment = Alignment::center(),
                       .children = {box("a", 100, 100),
                                    Positioned{.right = 0, .bottom = 0, .child = box("b", 10, 10)},
                                    Positioned{.left = 5,
                                               .top = 5,
                                               .right = 5,
                                               .child = SizedBox{.key = "c", .height = 4}}}}},
       {{"a", {0, 0, 100, 100}}, {"b", {90, 90, 100, 100}}, {"c", {5, 5, 95, 9}}}},
      {"align with factors, in a fixed box",
       Align{.alignment = Alignment::bottomRight(),
             .child = SizedBox{.width = 100,
                               .height = 50,
                               .child = Align{.alignment = Alignment::topLeft(),
                                              .child = box("a", 10, 10)}}},
       {{"a", {300, 250, 310, 260}}}},
      {"the width given decides what is built",
       WidthBuilder{.builder = [](BuildContext&, double width) -> Control {
         return Align{.alignment = Alignment::topLeft(),
                      .child = width >= 400 ? box("wide", width / 4, 10) : box("narrow", 10, 10)};
       }},
       {{"wide", {0, 0, 100, 10}}}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case's tree is replaced by this case's tree.
    tester.show(c.screen);
    for (const auto& [key, rect] : c.expected) {
      const Rect got = tester.rectOf(Finder::key(key));
      // The 0.01 tolerance absorbs the thirds in the flexible row, such as 166.666.
      EXPECT_NEAR(got.left, rect.left, 0.01) << key;
      EXPECT_NEAR(got.top, rect.top, 0.01) << key;
      EXPECT_NEAR(got.right, rect.right, 0.01) << key;
      EXPECT_NEAR(got.bottom, rect.bottom, 0.01) << key;
    }
  }
}

// Each case must throw a ControlError whose message contains the expected text. The first case
// expects the full path of controls down to the keyed Expanded.
TEST_P(LayoutTest, ImpossibleLayoutsFailNamingTheControl) {
  struct Case {
    const char* name;
    Control screen;
    const char* message;
  } cases[] = {
      {"a flexible child in unbounded width",
       Row{.children = {Row{.children = {Expanded{.key = "x", .child = box("y", 1, 1)}}}}},
       "A flexible child of a row was given unbounded width to share, at View > "
       "Inherited<WindowData> > Row > Row > Expanded('x')"},
      {"a negative size", SizedBox{.width = -5}, "Invalid size limits"},
      {"stretching across unbounded height",
       Column{.children = {Row{.crossAxisAlignment = CrossAxisAlignment::stretch,
                               .children = {box("z", 1, 1)}}}},
       "cannot stretch its children across an unbounded height"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      tester.show(c.screen);
      // Reached only when show returns without throwing.
      ADD_FAILURE() << "no error";
    } catch (const ControlError& e) {
      EXPECT_THAT(e.what(), ::testing::HasSubstr(c.message));
    }
    // A plain SizedBox is shown after each case, so the next case does not start over the tree
    // that failed.
    tester.show(SizedBox{});
  }
}

// The width bounds are loose on purpose. They only check that a single word is sized to its text,
// not any exact font metrics.
TEST_P(LayoutTest, TextTakesTheWidthOfItsLongestLineAndWrapsWithinTheRoomGiven) {
  tester.show(
      Align{.alignment = Alignment::topLeft(), .child = Text{.key = "one", .text = "Pipeline"}});
  const Rect one = tester.rectOf(Finder::key("one"));
  EXPECT_GT(one.width(), 30);
  EXPECT_LT(one.width(), 80);
  EXPECT_GT(one.height(), 10);

  tester.show(
      Align{.alignment = Alignment::topLeft(),
            .child = SizedBox{.width = 60,
                              .child = Text{.key = "many", .text = "Pipeline Pipeline Pipeline"}}});
  // At 60 wide each word takes its own line, so three words give three times the one-line height,
  // within 1.
  EXPECT_NEAR(tester.rectOf(Finder::key("many")).height(), one.height() * 3, 1);

  tester.show(Align{.alignment = Alignment::topLeft(),
                    .child = SizedBox{.width = 60,
                                      .child = Text{.key = "cut",
                                                    .text = "Pipeline Pipeline Pipeline",
                                                    .maxLines = 1,
                                                    .ellipsis = true}}});
  // With maxLines 1 and an ellipsis, the same text stays one line high, within 0.5.
  EXPECT_NEAR(tester.rectOf(Finder::key("cut")).height(), one.height(), 0.5);
}

// Runs every LayoutTest at device pixel ratios 1.0 and 1.5.
INSTANTIATE_TEST_SUITE_P(Ratios, LayoutTest, ::testing::Values(1.0, 1.5));

}  // namespace
}  // namespace jw::ui
