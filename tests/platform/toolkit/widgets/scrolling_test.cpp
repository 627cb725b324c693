/*
 * Tests scrolling at device pixel ratios 1.0 and 1.5 in a 300 by 300 window. A LazyList builds
 * only the rows in view or within its cache extent, and a keyed row gets its old state back when
 * it returns. A ScrollView follows the wheel and its scroll bar, and a changed row damages only
 * its own pixels. Every row shows a serial taken from its State, so a row rebuilt with fresh state
 * can be told apart by its text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/toolkit/widgets/widgets.h"
#include "tests/support/screen_tester.h"

namespace jw::ui {
namespace {

using testing::Finder;
using testing::ScreenTester;

// A row that remembers a number of its own: it shows the serial of its state.
struct Remembering {
  Key key{};
  std::string label{};
  // Row used to see whether a list keeps a row's state.
  std::unique_ptr<StateBase> createState() const;
};

class RememberingState final : public State<Remembering> {
 public:
  Control build(BuildContext&) override {
    return SizedBox{.height = 30,
                    .child = Text{.text = control().label + " #" + std::to_string(serial_)}};
  }

 private:
  static inline int next_ = 0;
  // Taken from a static counter when each state is constructed. The counter is never reset, so
  // only serials compared within one test mean anything.
  int serial_ = ++next_;
};

std::unique_ptr<StateBase> Remembering::createState() const {
  return std::make_unique<RememberingState>();
}

class ScrollingTest : public ::testing::TestWithParam<double> {
 protected:
  // Every row is 30 high and raises built each time it is built. Keyed rows use their label as
  // their key.
  Control list(std::size_t rows, bool keyed) {
    return LazyList{.rowCount = rows,
                    .rowBuilder = [this, keyed](BuildContext&, std::size_t i) -> Control {
                      ++built;
                      const std::string label = "row " + std::to_string(i);
                      return Remembering{.key = keyed ? Key(label) : Key(), .label = label};
                    },
                    .controller = &controller,
                    .cacheExtent = 60};
  }
  // Each shown row is one Text, so the number of texts is the number of rows shown.
  std::size_t shownRows() { return tester.texts().size(); }

  ScrollController controller;
  int built = 0;
  ScreenTester tester{{.width = 300, .height = 300, .devicePixelRatio = GetParam()}};
};

TEST_P(ScrollingTest, ALongListBuildsOnlyTheRowsInOrNearView) {
  tester.show(list(10'000, false));
  // 300 in view and 60 beyond, 30 each.
  EXPECT_EQ(built, 12);
  EXPECT_EQ(shownRows(), 12u);
  EXPECT_NEAR(controller.contentExtent(), 300'000, 1);

  built = 0;
  // Reach is now 90 to 450, which takes in rows 12 to 14. The rows that left may still be shown,
  // hence at most 15.
  tester.scrollAt({150, 150}, {0, 90});
  EXPECT_EQ(controller.offset(), 90);
  EXPECT_EQ(built, 3) << "three rows came into reach";
  EXPECT_LE(shownRows(), 15u);

  built = 0;
  // 150,000 / 30 puts row 5000 at the top. The trailing space in each search ends the index, so
  // "row 500 " would not match row 5000.
  controller.jumpTo(150'000);
  tester.pump();
  EXPECT_LE(built, 15);
  EXPECT_TRUE(tester.exists(Finder::textContaining("row 5000 ")));
  EXPECT_FALSE(tester.exists(Finder::textContaining("row 0 ")));
}

TEST_P(ScrollingTest, AKeyedRowKeepsItsStateWhenItScrollsOutAndBack) {
  tester.show(list(200, true));
  const std::string first = tester.texts().front();
  // 3000 is 100 rows, far beyond the cache, so the first row's element leaves the list.
  tester.scrollAt({150, 150}, {0, 3000});
  EXPECT_FALSE(tester.exists(Finder::text(first)));
  tester.scrollAt({150, 150}, {0, -3000});
  // The same serial means the keyed row got its old state back.
  EXPECT_EQ(tester.texts().front(), first);

  // Without keys the row is made anew.
  tester.show(Text{.text = "elsewhere"});
  // The unkeyed list is shown after another screen, so it starts with fresh rows.
  tester.show(list(200, false));
  const std::string unkeyed = tester.texts().front();
  controller.jumpTo(3000);
  tester.pump();
  controller.jumpTo(0);
  tester.pump();
  EXPECT_NE(tester.texts().front(), unkeyed);
}

TEST_P(ScrollingTest, AScrollViewMovesByTheWheelAndByItsScrollBar) {
  tester.show(ScrollView{.controller = &controller,
                         .child = Column{.children = {SizedBox{.key = "top", .height = 600},
                                                      SizedBox{.key = "bottom", .height = 600}}}});
  // 1200 of content in a 300 viewport leaves 900 to scroll.
  EXPECT_EQ(controller.maxOffset(), 900);
  tester.scrollAt({150, 150}, {0, 120});
  EXPECT_EQ(controller.offset(), 120);
  // The bottom box starts at 600; scrolled by 120 it sits at 480.
  EXPECT_NEAR(tester.rectOf(Finder::key("bottom")).top, 480, 0.01);

  // The wheel stops at the end.
  tester.scrollAt({150, 150}, {0, 5000});
  EXPECT_EQ(controller.offset(), 900);

  // The thumb, 75 high, travels 225 for 900: dragging it up by 45 scrolls back 180.
  tester.dragFrom({295, 290}, {0, -45});
  EXPECT_NEAR(controller.offset(), 720, 1);
}

// A list of plain bars whose row 2 can change colour.
struct Bars {
  std::unique_ptr<StateBase> createState() const;
};

class BarsState final : public State<Bars> {
 public:
  // Records the state set up most recently, so the test can change its highlight from outside.
  static inline BarsState* last = nullptr;
  void setUp() override { last = this; }
  Control build(BuildContext&) override {
    return LazyList{
        .rowCount = 10'000, .rowBuilder = [this](BuildContext&, std::size_t i) -> Control {
          // Only row 2 uses the highlight colour; every other row is plain grey.
          return Container{.height = 20, .color = i == 2 ? highlight : Color{0xFFEEEEEE}};
        }};
  }
  Color highlight{0xFFFF0000};
};

std::unique_ptr<StateBase> Bars::createState() const {
  return std::make_unique<BarsState>();
}

TEST_P(ScrollingTest, ARowThatChangesDamagesOnlyItsOwnPixels) {
  tester.show(Bars{});
  tester.settle();
  BarsState::last->highlight = Color{0xFF0000FF};
  BarsState::last->rebuild();
  // pump is expected to report that a frame was drawn.
  EXPECT_TRUE(tester.pump());
  const auto damage = AppBinding::instance().lastDamage();
  ASSERT_TRUE(damage.has_value());
  // Damage is in device pixels, so row 2's logical span 40 to 60 becomes 60 to 90 at ratio 1.5.
  const double r = GetParam();
  // Row 2 spans 40 to 60, the whole width; a pixel more on each side for anti-aliasing.
  EXPECT_LE(damage->top, static_cast<int>(40 * r));
  EXPECT_GE(damage->top, static_cast<int>(40 * r) - 2);
  EXPECT_GE(damage->bottom, static_cast<int>(60 * r));
  EXPECT_LE(damage->bottom, static_cast<int>(60 * r) + 2);
}

INSTANTIATE_TEST_SUITE_P(Ratios, ScrollingTest, ::testing::Values(1.0, 1.5));

}  // namespace
}  // namespace jw::ui
