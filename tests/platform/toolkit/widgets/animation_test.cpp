#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>

#include "platform/toolkit/widgets/widgets.h"
#include "tests/support/screen_tester.h"

namespace jw::ui {
namespace {

using std::chrono::milliseconds;
using testing::Finder;
using testing::ScreenTester;

// A square whose opacity follows an animation that the test drives.
struct Fader {
  std::unique_ptr<StateBase> createState() const;
};

class FaderState final : public State<Fader> {
 public:
  static inline FaderState* last = nullptr;
  void setUp() override {
    last = this;
    animation.emplace(milliseconds(200));
    animation->addListener([this] { rebuild(); });
  }
  void release() override { animation.reset(); }
  Control build(BuildContext&) override {
    ++builds;
    return Opacity{
        .opacity = animation->value(),
        .child = Container{.key = "square", .width = 10, .height = 10, .color = Color{0xFF0000FF}}};
  }
  std::optional<AnimationController> animation;
  int builds = 0;
};

std::unique_ptr<StateBase> Fader::createState() const {
  return std::make_unique<FaderState>();
}

TEST(AnimationTest, AnAnimationTicksWithTheFramesAndThenAsksForNone) {
  ScreenTester tester;
  tester.show(Fader{});
  AnimationController& a = *FaderState::last->animation;
  a.forward();
  EXPECT_EQ(a.status(), AnimationStatus::forward);
  // 200 ms at 60 frames a second: about a dozen frames, then none.
  const int frames = tester.settle();
  EXPECT_GE(frames, 12);
  EXPECT_LE(frames, 15);
  EXPECT_EQ(a.value(), 1);
  EXPECT_EQ(a.status(), AnimationStatus::completed);
  EXPECT_FALSE(tester.pump());

  // Reversed half-way: it returns from where it is, in the share of the time that is left.
  a.reverse();
  tester.pump(milliseconds(50));
  const double partway = a.value();
  EXPECT_GT(partway, 0.75);
  EXPECT_LT(partway, 0.95);
  a.forward();
  tester.settle();
  EXPECT_EQ(a.value(), 1);
}

TEST(AnimationTest, ARepeatingAnimationRunsUntilStoppedAndCurvesKeepTheirEnds) {
  ScreenTester tester;
  tester.show(Fader{});
  AnimationController& a = *FaderState::last->animation;
  a.forward();
  tester.settle();
  a.repeat(true);
  // Back and forth over a second: down to 0 and up to 1 again, every frame a new value.
  double lowest = 1;
  int returns = 0;
  double before = a.value();
  for (int i = 0; i < 60; ++i) {
    tester.pump();
    lowest = std::min(lowest, a.value());
    returns += a.value() > before && before < 0.1 ? 1 : 0;
    before = a.value();
  }
  EXPECT_LT(lowest, 0.1);
  EXPECT_GE(returns, 1);
  EXPECT_TRUE(a.isAnimating());
  a.stop();
  EXPECT_EQ(tester.settle(), 1) << "the frame already asked for";
  EXPECT_FALSE(a.isAnimating());

  for (const Curve c :
       {Curve::linear, Curve::easeIn, Curve::easeOut, Curve::easeInOut, Curve::fastOutSlowIn}) {
    EXPECT_EQ(transform(c, 0), 0);
    EXPECT_EQ(transform(c, 1), 1);
    EXPECT_LT(transform(c, 0.25), transform(c, 0.75));
  }
  EXPECT_NEAR(transform(Curve::easeInOut, 0.5), 0.5, 1e-6);
  EXPECT_EQ((Tween<double>{10, 20}.at(0.25)), 12.5);
}

}  // namespace
}  // namespace jw::ui
