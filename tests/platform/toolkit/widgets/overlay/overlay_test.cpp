/*
 * Tests overlay features shown inside a WindowFrame. Snack bars are queued and shown one at a
 * time, each future reporting why its bar closed. A tooltip appears only after the mouse rests and
 * is placed under its control. A menu is chosen with arrow keys and Enter or with a tap, and is
 * closed by Escape. ContextProbe hands the test a BuildContext under the frame, which
 * SnackBarController::of and showMenu need.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/toolkit/widgets/navigation/window_frame.h"
#include "platform/toolkit/widgets/overlay/menu.h"
#include "platform/toolkit/widgets/overlay/snack_bar_host.h"
#include "platform/toolkit/widgets/overlay/tooltip.h"
#include "platform/toolkit/widgets/widgets.h"
#include "tests/platform/toolkit/widgets/keyboard_input.h"

namespace jw::ui {
namespace {

using testing::Finder;
using testing::press;
using testing::ScreenTester;

// Keeps the context of the place it is shown, for the test to act from.
struct ContextProbe {
  // Points at the test's own pointer. Each build overwrites it with the context of the latest
  // build.
  BuildContext** context;
  Control child;
  Control build(BuildContext& c) const {
    *context = &c;
    return child;
  }
};

TEST(Overlay, SnackBarsShowOneAtATimeInOrder) {
  ScreenTester screen;
  BuildContext* place = nullptr;
  screen.show(WindowFrame{.home = ContextProbe{&place, Text{.text = "Page"}}});
  SnackBarController& bars = SnackBarController::of(*place);
  std::vector<std::string> closed;
  int actions = 0;
  // Returns a completion handler that records the bar's name and why it closed.
  const auto note = [&](std::string name) {
    return [&closed, name](const async::Future<SnackBarClosed>& f) {
      const SnackBarClosed why = f.value();
      closed.push_back(name + (why == SnackBarClosed::timeout  ? " timeout"
                               : why == SnackBarClosed::action ? " action"
                                                               : " dismissed"));
    };
  };
  // All three bars are queued before any frame; only the first is shown at first.
  bars.show({.content = Text{.text = "Save failed: offline"}}).onComplete(note("first"));
  bars.show({.content = Text{.text = "Undo?"},
             .duration = std::chrono::milliseconds(10'000),
             .onAction = [&] { ++actions; }})
      .onComplete(note("second"));
  bars.show({.content = Text{.text = "Third"}}).onComplete(note("third"));
  screen.pump();
  EXPECT_EQ(screen.texts(), (std::vector<std::string>{"Page", "Save failed: offline"}));
  // The first bar, with the default duration, is still shown at 3.9 s. After 4.1 s and one more
  // frame the second bar is shown.
  screen.pump(std::chrono::milliseconds(3'900));
  EXPECT_TRUE(screen.exists(Finder::text("Save failed: offline")));
  screen.pump(std::chrono::milliseconds(200));
  screen.pump();
  EXPECT_EQ(screen.texts(), (std::vector<std::string>{"Page", "Undo?"}));
  // runAction runs the current bar's onAction, closes it with the reason action, and the next pump
  // brings in Third.
  bars.runAction();
  screen.pump();
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(screen.texts(), (std::vector<std::string>{"Page", "Third"}));
  // Closing the current bar by hand gives the reason dismissed.
  bars.hideCurrent();
  screen.settle();
  EXPECT_EQ(closed,
            (std::vector<std::string>{"first timeout", "second action", "third dismissed"}));
  EXPECT_EQ(bars.pending(), 0u);
}

TEST(Overlay, TooltipsShowAfterTheMouseRests) {
  ScreenTester screen;
  screen.show(WindowFrame{
      .home =
          Align{.alignment = Alignment::center(),
                .child = Tooltip{.tip = Text{.text = "Remove from pipeline"},
                                 .child = Container{.key = "button", .width = 40, .height = 40}}}});
  screen.hover(Finder::key("button"));
  // At 300 ms of hovering the tip is not yet shown; by 600 ms it is.
  screen.pump(std::chrono::milliseconds(300));
  EXPECT_FALSE(screen.exists(Finder::text("Remove from pipeline")));
  screen.pump(std::chrono::milliseconds(300));
  ASSERT_TRUE(screen.exists(Finder::text("Remove from pipeline")));
  const Rect tip = screen.rectOf(Finder::text("Remove from pipeline"));
  const Rect button = screen.rectOf(Finder::key("button"));
  // The tip is placed below its control and centred on it horizontally, within 1.
  EXPECT_GT(tip.top, button.bottom) << "under its control";
  EXPECT_NEAR(tip.centre().x, button.centre().x, 1);
  screen.moveMouseTo({5, 5});
  screen.settle();
  EXPECT_FALSE(screen.exists(Finder::text("Remove from pipeline")));
}

TEST(Overlay, MenusAreChosenByKeysOrPressesAndClosedByEscape) {
  ScreenTester screen;
  BuildContext* place = nullptr;
  screen.show(WindowFrame{.home = ContextProbe{&place, Text{.text = "Folder"}}});
  // Builds a 30-high row whose label gets a "> " prefix while highlighted, so the highlight can be
  // found by text.
  const auto row = [](std::string label) {
    return [label](bool highlighted) {
      return Control(
          Container{.height = 30, .child = Text{.text = (highlighted ? "> " : "") + label}});
    };
  };
  std::vector<std::string> chosen;
  const auto open = [&] {
    // The menu is anchored to the rectangle (10, 10, 210, 40). An escaped menu completes with no
    // value, which is recorded as "-".
    showMenu<std::string>(*place, {10, 10, 210, 40},
                          {{"none", row("No folder")}, {"w", row("Work")}, {"h", row("Home")}})
        .onComplete([&](const async::Future<std::optional<std::string>>& f) {
          chosen.push_back(f.value().value_or("-"));
        });
    screen.settle();
  };
  open();
  EXPECT_TRUE(screen.exists(Finder::text("> No folder")));
  // The highlight starts on No folder (index 0). Down, down, down goes to 1, 2, then wraps to 0,
  // and up wraps back to 2, which is Home.
  press(screen, keys::down);
  press(screen, keys::down);
  press(screen, keys::down);  // round to the first again
  press(screen, keys::up);
  EXPECT_TRUE(screen.exists(Finder::text("> Home")));
  press(screen, keys::enter);
  screen.settle();
  open();
  press(screen, keys::escape);
  screen.settle();
  open();
  screen.tap(Finder::text("Work"));
  screen.settle();
  // The three rounds give "h" from Enter, "-" from Escape, and "w" from the tap.
  EXPECT_EQ(chosen, (std::vector<std::string>{"h", "-", "w"}));
  EXPECT_EQ(screen.texts(), std::vector<std::string>{"Folder"});
}

}  // namespace
}  // namespace jw::ui
