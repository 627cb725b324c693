/*
 * Tests dialog and feedback helpers on the page that page builds: a dark AppFrame with a Scaffold
 * whose body has the key body, found to get the BuildContext for the show calls. Each helper
 * returns a result that the tests check with isDone and value once the screen settles.
 * Confirmation answers true, false or nothing; snack bars queue and report why they closed;
 * DropDownChoice opens a menu below itself and reports only actual picks.
 */
#include <gtest/gtest.h>

#include "platform/toolkit/material/dialogs/confirmation.h"
#include "platform/toolkit/material/feedback/snack_bar.h"
#include "platform/toolkit/material/scaffold/scaffold.h"
#include "platform/toolkit/material/selection/drop_down_choice.h"
#include "platform/toolkit/material/theme/app_frame.h"
#include "platform/toolkit/widgets/navigation/window_frame.h"
#include "platform/toolkit/widgets/widgets.h"
#include "tests/platform/toolkit/widgets/keyboard_input.h"
#include "tests/support/screen_tester.h"

namespace jw::ui {
namespace {

using namespace std::chrono_literals;
using testing::Finder;
using testing::ScreenTester;

Control page(Control body) {
  return AppFrame{.themeMode = ThemeMode::dark,
                  .home = WindowFrame{
                      .home = Scaffold{.body = Center{.key = "body", .child = std::move(body)}}}};
}

TEST(Confirmation, GivesTrueForTheActionFalseForCancelAndNoneOtherwise) {
  ScreenTester screen;
  screen.show(page(Text{.text = "page"}));
  // The context under the Scaffold, from which showConfirmation and showSnackBar are called.
  BuildContext& context = screen.find(Finder::key("body"));
  const Confirmation ask{"Delete this note?", "This cannot be undone.", "Delete"};
  struct Case {
    const char* name;
    std::function<void()> close;
    std::optional<bool> expected;
  };
  // Only the two buttons give an answer; a tap outside the dialog at 4,4 and Escape both dismiss
  // it with none.
  const std::vector<Case> cases{
      {"Delete", [&] { screen.tap(Finder::text("Delete")); }, true},
      {"Cancel", [&] { screen.tap(Finder::text("Cancel")); }, false},
      {"outside",
       [&] {
         screen.tapAt({4, 4});
       },
       std::nullopt},
      {"Escape", [&] { testing::press(screen, keys::escape); }, std::nullopt},
  };
  // Each round opens a fresh dialog from the same context, and the last check confirms it closed
  // before the next round.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto answer = showConfirmation(context, ask);
    screen.settle();
    ASSERT_TRUE(screen.exists(Finder::text("Delete this note?")));
    EXPECT_TRUE(screen.exists(Finder::text("This cannot be undone.")));
    // Cancel sits to the left of the action.
    EXPECT_LT(screen.centreOf(Finder::text("Cancel")).x, screen.centreOf(Finder::text("Delete")).x);
    c.close();
    screen.settle();
    ASSERT_TRUE(answer.isDone());
    EXPECT_EQ(answer.value(), c.expected);
    EXPECT_FALSE(screen.exists(Finder::text("Delete this note?")));
  }
}

// The second bar waits behind the first. Tapping Undo runs onAction, closes the first with action
// and shows the second, which closes itself with timeout after just over 4 seconds.
TEST(SnackBars, ShowAtThePageBottomAndTellWhyTheyWent) {
  int undone = 0;
  ScreenTester screen({.width = 800, .height = 600});
  screen.show(page(Text{.text = "page"}));
  BuildContext& context = screen.find(Finder::key("body"));
  auto first = showSnackBar(
      context, {.message = "Note deleted", .actionLabel = "Undo", .onAction = [&] { ++undone; }});
  auto second = showSnackBar(context, {.message = "Save failed: offline"});
  screen.pump();
  const Rect bar = screen.rectOf(Finder::text("Note deleted"));
  // The bar's text lies between 536 and 584, inside the bottom 16-pixel margin and a 48-high band
  // above it.
  EXPECT_GT(bar.top, 600 - 16 - 48);
  EXPECT_LT(bar.bottom, 600 - 16);
  EXPECT_FALSE(screen.exists(Finder::text("Save failed: offline")));

  screen.tap(Finder::text("Undo"));
  EXPECT_EQ(undone, 1);
  ASSERT_TRUE(first.isDone());
  EXPECT_EQ(first.value(), SnackBarClosed::action);
  EXPECT_TRUE(screen.exists(Finder::text("Save failed: offline")));
  screen.pump(4001ms);
  ASSERT_TRUE(second.isDone());
  EXPECT_EQ(second.value(), SnackBarClosed::timeout);
  EXPECT_FALSE(screen.exists(Finder::text("Save failed: offline")));
}

// field(2) shows Home; 7 has no item, so the first, No folder, shows. Opening lists the items
// below the field, and picking Work reports 1 and replaces Home. Reopening and pressing Escape
// reports nothing, so picked holds only 1.
TEST(DropDownChoice, ShowsTheValuesItemAndReportsOnlyAPick) {
  std::vector<std::optional<int>> picked;
  auto field = [&](std::optional<int> value) {
    return SizedBox{.width = 300,
                    .child = DropDownChoice<std::optional<int>>{
                        .key = "folder",
                        .value = value,
                        .items = {{std::nullopt, "No folder"}, {1, "Work"}, {2, "Home"}},
                        .onChanged = [&](const std::optional<int>& v) { picked.push_back(v); }}};
  };
  ScreenTester screen;
  screen.show(page(field(2)));
  EXPECT_TRUE(screen.exists(Finder::text("Home")));
  EXPECT_FALSE(screen.exists(Finder::text("Work")));
  // A value without an item shows the first item.
  screen.show(page(field(7)));
  EXPECT_TRUE(screen.exists(Finder::text("No folder")));

  screen.tap(Finder::key("folder"));
  screen.settle();
  ASSERT_TRUE(screen.exists(Finder::text("Work")));
  // The menu item must sit below the field's bottom edge.
  EXPECT_GT(screen.rectOf(Finder::text("Work")).top, screen.rectOf(Finder::key("folder")).bottom);
  screen.tap(Finder::text("Work"));
  screen.settle();
  EXPECT_FALSE(screen.exists(Finder::text("Home")));

  screen.tap(Finder::key("folder"));
  screen.settle();
  testing::press(screen, keys::escape);
  screen.settle();
  EXPECT_EQ(picked, (std::vector<std::optional<int>>{1}));
}

}  // namespace
}  // namespace jw::ui
