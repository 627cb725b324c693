/*
 * Tests how the toolkit produces frames. A View calls back when it needs a frame, and drawFrame
 * returns nothing when no change is waiting. A change inside a RepaintBoundary yields a frame
 * whose damage covers only that layer. ScreenTester checks that idle screens draw nothing and that
 * no frame is drawn before the first show. It also checks that logical layout is scaled by the
 * device pixel ratio and that a close request waits for the app's answer.
 */
#include <gtest/gtest.h>

#include "platform/engine/raster/color.h"
#include "platform/toolkit/widgets/view.h"
#include "platform/toolkit/widgets/widgets.h"
#include "tests/support/screen_tester.h"

namespace jw::ui {
namespace {

using testing::ScreenTester;

constexpr Color kRed{0xFFFF0000};
constexpr Color kBlue{0xFF0000FF};

// The padding offsets the square from the top-left corner by x and y logical pixels.
Control squareAt(double x, double y, double side, Color color) {
  return Align{.alignment = Alignment::topLeft(),
               .child = Padding{.padding = EdgeInsets{.left = x, .top = y},
                                .child = Container{.width = side, .height = side, .color = color}}};
}

// A square that changes colour on request, in a layer of its own.
struct Blinker {
  std::unique_ptr<StateBase> createState() const;
};

// The static last gives the test a way to reach the live state, because setUp records each new
// state there.
class BlinkerState final : public State<Blinker> {
 public:
  static inline BlinkerState* last = nullptr;
  void setUp() override { last = this; }
  Control build(BuildContext&) override {
    return Stack{.children = {squareAt(0, 0, 50, kBlue),
                              Positioned{.left = 100,
                                         .top = 20,
                                         .child = RepaintBoundary{
                                             .child = Container{
                                                 .width = 10, .height = 10, .color = color}}}}};
  }
  // Starts red; the test turns it blue and rebuilds to cause one small change.
  Color color = kRed;
};

std::unique_ptr<StateBase> Blinker::createState() const {
  return std::make_unique<BlinkerState>();
}

TEST(FrameTest, AChangeInsideARepaintBoundaryDamagesOnlyItsPixels) {
  bool asked = false;
  // The callback records that the view asked for a frame, and show() must trigger it.
  View view([&] { asked = true; });
  // The window is 200 x 100 logical pixels at ratio 1.5, so 300 x 150 physical.
  view.setWindow({200, 100}, 1.5);
  view.show(Blinker{});
  ASSERT_TRUE(asked);
  const auto first = view.drawFrame();
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->damage) << "the first frame draws everything";
  EXPECT_FALSE(view.needsFrame());
  EXPECT_FALSE(view.drawFrame()) << "an unchanged tree gives no frame";

  BlinkerState::last->color = kBlue;
  BlinkerState::last->rebuild();
  // Worked numbers: x 100..110 and y 20..30 scale to 150..165 and 30..45, and one more pixel on
  // each side gives 149, 29, 166, 46.
  const auto second = view.drawFrame();
  ASSERT_TRUE(second && second->damage);
  // The 10 x 10 square at (100, 20), in physical pixels at 1.5, and a pixel for anti-aliasing.
  EXPECT_EQ(*second->damage, (raster::IRect{149, 29, 166, 46}));
}

TEST(FrameTest, AnIdleScreenAsksForNoFrames) {
  ScreenTester tester;
  tester.show(squareAt(0, 0, 10, kRed));
  tester.settle();
  // Frames drawn while settling are counted first, so the loop below must add none.
  const int drawn = tester.engine().framesDrawn();
  for (int i = 0; i < 30; ++i) {
    EXPECT_FALSE(tester.pump());
  }
  EXPECT_EQ(tester.engine().framesDrawn(), drawn);
}

TEST(FrameTest, TheEngineGetsNoFrameBeforeTheApplicationShowsItsFirstScreen) {
  ScreenTester tester;
  // As the host does, which reveals its window at the first frame.
  tester.engine().forceRedraw();
  tester.settle();
  EXPECT_EQ(tester.engine().framesDrawn(), 0) << "the window would come up blank";
  tester.show(squareAt(0, 0, 10, kRed));
  // show() draws the first frame at once, without a settle or pump.
  EXPECT_EQ(tester.engine().framesDrawn(), 1);
  EXPECT_EQ(tester.engine().frame().pixel(2, 2), kRed.argb);
}

TEST(FrameTest, LogicalLayoutIsDrawnInPhysicalPixels) {
  for (const double ratio : {1.0, 1.5}) {
    SCOPED_TRACE(ratio);
    ScreenTester tester({.width = 100, .height = 80, .devicePixelRatio = ratio});
    tester.show(squareAt(10, 10, 20, kRed));
    const raster::Bitmap& frame = tester.engine().frame();
    // Width 100 gives 100 physical pixels at ratio 1.0 and 150 at 1.5.
    ASSERT_EQ(frame.width(), static_cast<int>(100 * ratio));
    const auto at = [&](double x, double y) {
      return frame.pixel(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
    };
    // Logical (20, 20) lies inside the square, which spans 10..30. Points (5, 5) and (31, 31) lie
    // outside it and show white.
    EXPECT_EQ(at(20, 20), raster::premultiply(raster::Color{kRed.argb}));
    EXPECT_EQ(at(5, 5), raster::premultiply(raster::Color{0xFFFFFFFF}));
    EXPECT_EQ(at(31, 31), raster::premultiply(raster::Color{0xFFFFFFFF}));
  }
}

TEST(FrameTest, ACloseRequestWaitsForTheScreensAnswer) {
  {
    // This tester goes out of scope before the second one is made.
    ScreenTester tester;
    tester.show(squareAt(0, 0, 10, kRed));
    // Without a handler the window closes at once.
    tester.engine().requestClose();
    tester.runPending();
    EXPECT_TRUE(tester.engine().windowClosed());
  }
  ScreenTester saving;
  saving.show(squareAt(0, 0, 10, kRed));
  bool asked = false;
  // Once a handler is set, a close request only calls it and leaves the window open.
  AppBinding::instance().setCloseHandler([&] { asked = true; });
  saving.engine().requestClose();
  saving.runPending();
  EXPECT_TRUE(asked);
  EXPECT_FALSE(saving.engine().windowClosed());
  // Kept open: the request ends, and the next one is the handler's again.
  AppBinding::instance().keepWindowOpen();
  saving.runPending();
  EXPECT_FALSE(saving.engine().closeRequestPending());
  asked = false;
  saving.engine().requestClose();
  saving.runPending();
  EXPECT_TRUE(asked);
  // closeWindow is the answer that actually closes the window.
  AppBinding::instance().closeWindow();
  saving.runPending();
  EXPECT_TRUE(saving.engine().windowClosed());
}

}  // namespace
}  // namespace jw::ui
