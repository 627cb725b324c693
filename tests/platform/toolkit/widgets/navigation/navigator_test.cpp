/*
 * Tests NavigatorController inside a WindowFrame. A push returns a future that completes with the
 * popped value, or with no value. Swapping the home page keeps the pages pushed above it. Pages
 * fade in and out, and a page on its way out takes no taps. A PopGuard is told of every refused
 * and allowed pop, and dialogs complete with a value or with none. Buttons hand their own
 * BuildContext to their callbacks, because NavigatorController::of needs a context inside the
 * frame.
 */
#include "platform/toolkit/widgets/navigation/navigator.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/toolkit/widgets/navigation/pop_guard.h"
#include "platform/toolkit/widgets/navigation/window_frame.h"
#include "platform/toolkit/widgets/overlay/dialog.h"
#include "platform/toolkit/widgets/widgets.h"
#include "tests/platform/toolkit/widgets/keyboard_input.h"

namespace jw::ui {
namespace {

using testing::Finder;
using testing::press;
using testing::ScreenTester;

// A labelled box that runs `onPress` with its own context when tapped.
struct Button {
  std::string title;
  std::function<void(BuildContext&)> onPress;

  Control build(BuildContext& context) const {
    // The tap handler runs after build has returned, so it keeps the context's address to hand to
    // onPress.
    BuildContext* place = &context;
    return GestureDetector{
        .onTap =
            [onPress = onPress, place] {
              // A Button without onPress ignores taps.
              if (onPress) {
                onPress(*place);
              }
            },
        .child = Container{.width = 200, .height = 50, .child = Text{.text = title}}};
  }
};

// Every page puts its 200 by 50 button at the top left, so pages stacked by the navigator overlap
// exactly.
Control page(std::string title, std::function<void(BuildContext&)> onPress = {}) {
  return Align{.alignment = Alignment::topLeft(),
               .child = Button{std::move(title), std::move(onPress)}};
}

TEST(Navigator, PushGivesThePopValueAndTheHomePageIsReplacedInPlace) {
  ScreenTester screen;
  // The outer optional is set once the future completes. The inner optional is empty when the page
  // was popped without a value.
  std::optional<std::optional<int>> result;
  NavigatorController* navigator = nullptr;
  const auto home = [&](std::string title) {
    return page(title, [&](BuildContext& context) {
      navigator = &NavigatorController::of(context);
      navigator->push<int>({.builder = [](BuildContext&) { return page("Second"); }})
          .onComplete([&](const async::Future<std::optional<int>>& f) { result = f.value(); });
    });
  };
  screen.show(WindowFrame{.home = home("Home")});
  screen.tap(Finder::text("Home"));
  screen.settle();
  // The home page stays below, in place, with its state.
  EXPECT_EQ(screen.texts(), (std::vector<std::string>{"Home", "Second"}));
  // Only the pushed page counts; the home page is not part of the depth.
  EXPECT_EQ(navigator->depth(), 1u);

  // The sign-in gate swaps the home page: the page on top stays.
  screen.show(WindowFrame{.home = home("Signed out")});
  screen.settle();
  EXPECT_EQ(screen.texts(), (std::vector<std::string>{"Signed out", "Second"}));
  navigator->pop(42);
  screen.settle();
  EXPECT_EQ(screen.texts(), std::vector<std::string>{"Signed out"});
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, 42);
  // With only the home page left, pop has no effect and maybePop reports false.
  navigator->pop(1);  // the home page is never popped
  EXPECT_FALSE(navigator->maybePop());
  screen.settle();
  EXPECT_EQ(screen.texts(), std::vector<std::string>{"Signed out"});
}

// The opacity a page's transition draws it at.
double opacityOf(ScreenTester& screen, std::size_t page) {
  const std::vector<Element*> found = screen.findAll(Finder::type<Opacity>());
  return found.at(page)->control().as<Opacity>().opacity;
}

TEST(Navigator, PagesFadeInAndOutAndAPageOnItsWayOutIsNotHit) {
  ScreenTester screen;
  int homeTaps = 0;
  int secondTaps = 0;
  NavigatorController* navigator = nullptr;
  screen.show(WindowFrame{.home = page("Home", [&](BuildContext& context) {
                            ++homeTaps;
                            navigator = &NavigatorController::of(context);
                          })});
  // This first tap records the navigator and makes homeTaps 1.
  screen.tap(Finder::text("Home"));
  const async::Future<std::optional<int>> closed =
      navigator->push<int>({.builder = [&](BuildContext&) {
        return page("Second", [&](BuildContext&) { ++secondTaps; });
      }});
  // The first pump starts the transition. After 100 ms more the page is partly drawn, with opacity
  // strictly between 0.1 and 1.
  screen.pump();
  screen.pump(std::chrono::milliseconds(100));
  const double midway = opacityOf(screen, 0);
  EXPECT_GT(midway, 0.1);
  EXPECT_LT(midway, 1.0);
  screen.settle();
  EXPECT_EQ(opacityOf(screen, 0), 1.0);

  screen.tap(Finder::text("Second"));
  EXPECT_EQ(secondTaps, 1);
  navigator->pop({});
  screen.pump();
  screen.pump(std::chrono::milliseconds(100));
  // Still drawn, fading, but a press goes to the page below.
  ASSERT_TRUE(screen.exists(Finder::text("Second")));
  EXPECT_LT(opacityOf(screen, 0), 1.0);
  // Both buttons sit at the top left, so the centre of Home is also over Second. The tap still
  // reaches Home and raises homeTaps to 2, because a page being popped is not hit.
  screen.tapAt(screen.centreOf(Finder::text("Home")));
  EXPECT_EQ(secondTaps, 1);
  EXPECT_EQ(homeTaps, 2);
  screen.settle();
  EXPECT_FALSE(screen.exists(Finder::text("Second")));
  EXPECT_TRUE(closed.isDone());
}

// The pushed page wraps its content in a PopGuard that refuses back requests, and it records each
// attempt as refused or popped.
TEST(Navigator, APageThatRefusesIsToldOfEveryAttempt) {
  ScreenTester screen;
  std::vector<std::string> attempts;
  NavigatorController* navigator = nullptr;
  std::optional<std::optional<int>> result;
  screen.show(WindowFrame{
      .home = page("Home", [&](BuildContext& context) {
        navigator = &NavigatorController::of(context);
        navigator
            ->push<int>({.builder =
                             [&](BuildContext&) {
                               return Control(PopGuard{.allowsPop = false,
                                                       .onPopAttempt =
                                                           [&](bool popped) {
                                                             attempts.push_back(popped ? "popped"
                                                                                       : "refused");
                                                           },
                                                       .child = page("Editor")});
                             }})
            .onComplete([&](const async::Future<std::optional<int>>& f) { result = f.value(); });
      })});
  screen.tap(Finder::text("Home"));
  screen.settle();
  // Escape is sent to the top page as a back request, and the guard refuses it.
  press(screen, keys::escape);  // a back request goes to the top page
  // maybePop reports true even though the guard refuses; the Editor page stays, as the next checks
  // show.
  EXPECT_TRUE(navigator->maybePop());
  screen.settle();
  EXPECT_EQ(attempts, (std::vector<std::string>{"refused", "refused"}));
  EXPECT_EQ(screen.texts(), (std::vector<std::string>{"Home", "Editor"}));
  // An explicit pop closes the guarded page, and the guard is still told of it with popped set to
  // true.
  navigator->pop();  // the page closes itself, after saving
  screen.settle();
  EXPECT_EQ(attempts, (std::vector<std::string>{"refused", "refused", "popped"}));
  EXPECT_EQ(screen.texts(), std::vector<std::string>{"Home"});
  ASSERT_TRUE(result);
  // pop with no argument completes the future with an empty inner optional.
  EXPECT_EQ(*result, std::nullopt);
}

TEST(Navigator, DialogsGiveAValueOrNone) {
  ScreenTester screen;
  std::vector<std::string> answers;
  const auto ask = [&](BuildContext& context) {
    // The dialog's button pops with true. A dismissal by the barrier or by Escape completes with
    // no value.
    showDialog<bool>(context, [](BuildContext&) {
      return Control(
          Button{"Delete", [](BuildContext& c) { NavigatorController::of(c).pop(true); }});
    }).onComplete([&](const async::Future<std::optional<bool>>& f) {
      // The three outcomes map as follows: no value gives "none", otherwise the bool gives "true"
      // or "false".
      answers.push_back(!f.value() ? "none" : *f.value() ? "true" : "false");
    });
  };
  screen.show(WindowFrame{.home = page("Ask", ask)});
  screen.tap(Finder::text("Ask"));
  screen.settle();
  EXPECT_EQ(screen.texts(), (std::vector<std::string>{"Ask", "Delete"})) << "the page stays under";
  screen.tap(Finder::text("Delete"));
  screen.settle();
  screen.tap(Finder::text("Ask"));
  screen.settle();
  // A point far from the top-left dialog content, so that the tap lands on the barrier.
  screen.tapAt({790, 590});  // on the barrier, outside the dialog
  screen.settle();
  screen.tap(Finder::text("Ask"));
  screen.settle();
  press(screen, keys::escape);
  screen.settle();
  EXPECT_EQ(answers, (std::vector<std::string>{"true", "none", "none"}));
  EXPECT_EQ(screen.texts(), std::vector<std::string>{"Ask"});
}

}  // namespace
}  // namespace jw::ui
