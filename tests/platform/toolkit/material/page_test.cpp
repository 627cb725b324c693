/*
 * Exercises tabs, the scaffold's floating buttons and tooltips on a page shaped like a tabbed home
 * screen. TabbedScreenState owns a three-tab TabController and rebuilds when it notifies. The
 * TabbedPage it builds then reads the new index, showing the matching view, and floating buttons
 * only on the third tab. The pressed counter is passed down by pointer so a test can see the
 * floating button's press. A separate unit test checks the controller's clamping and
 * notifications.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/toolkit/material/buttons/icon_button.h"
#include "platform/toolkit/material/scaffold/app_bar.h"
#include "platform/toolkit/material/scaffold/floating_button.h"
#include "platform/toolkit/material/scaffold/scaffold.h"
#include "platform/toolkit/material/tabs/tab_bar.h"
#include "platform/toolkit/material/tabs/tab_controller.h"
#include "platform/toolkit/material/tabs/tab_views.h"
#include "platform/toolkit/material/theme/app_frame.h"
#include "platform/toolkit/widgets/navigation/window_frame.h"
#include "platform/toolkit/widgets/widgets.h"
#include "tests/support/screen_tester.h"

namespace jw::ui {
namespace {

using namespace std::chrono_literals;
using testing::Finder;
using testing::ScreenTester;

// Forces light mode, with both themes built from one seed.
Control framed(Control home) {
  return AppFrame{.title = "Test",
                  .lightTheme = Theme::fromSeed(Color{0xFF009688}, Brightness::light),
                  .darkTheme = Theme::fromSeed(Color{0xFF009688}, Brightness::dark),
                  .themeMode = ThemeMode::light,
                  .home = WindowFrame{.home = std::move(home)}};
}

// A page like the home screen's: an app bar with a tab bar, the tab views, and floating buttons
// on the last tab only.
struct TabbedPage {
  // Neither pointer is owned here. tabs points into TabbedScreenState and pressed into the test,
  // and both must outlive every build.
  TabController* tabs;
  int* pressed;

  Control build(BuildContext&) const {
    std::vector<Control> fabs;
    // Index 2 is the Notes tab. On any other tab the list stays empty and the scaffold gets no
    // floating buttons.
    if (tabs->index() == 2) {
      fabs = {FloatingButton{.icon = icons::checklist, .small = true, .tooltip = "New checklist"},
              FloatingButton{
                  .key = "note", .icon = icons::edit_note, .onPressed = [p = pressed] { ++*p; }}};
    }
    return Scaffold{.appBar = AppBar{.title = "Jotwell",
                                     .actions = {IconButton{.icon = icons::settings_outlined,
                                                            .tooltip = "Settings",
                                                            .onPressed = [] {}}},
                                     .bottom = TabBar{.controller = tabs,
                                                      .tabs = {{icons::folder, "Pipeline"},
                                                               {icons::push_pin, "To-Do"},
                                                               {icons::info_outline, "Notes"}}}},
                    .body = TabViews{.controller = tabs,
                                     .views = {Center{.child = Text{.text = "board"}},
                                               Center{.child = Text{.text = "list"}},
                                               Center{.child = Text{.text = "notes"}}}},
                    .floatingButtons = std::move(fabs)};
  }
};

// Rebuilds the page whenever the tab changes, as a screen's state does.
struct TabbedScreen {
  int* pressed;
  std::unique_ptr<StateBase> createState() const;
};

class TabbedScreenState final : public State<TabbedScreen> {
 public:
  Control build(BuildContext&) override {
    // Passes a pointer to this state's controller, so the tab bar, the views and this state all
    // share one controller.
    return TabbedPage{.tabs = &tabs_, .pressed = control().pressed};
  }
  TabController& tabs() { return tabs_; }

 protected:
  void setUp() override {
    // The listener id is kept so release() removes the same listener. Without the rebuild, the
    // floating buttons would not follow a tab change, because TabbedPage reads the index only when
    // it is built.
    listener_ = tabs_.addListener([this] { rebuild(); });
  }
  void release() override { tabs_.removeListener(listener_); }

 private:
  // Three tabs, matching the three tabs and three views that TabbedPage builds.
  TabController tabs_{3};
  ListenerId listener_ = 0;
};

std::unique_ptr<StateBase> TabbedScreen::createState() const {
  return std::make_unique<TabbedScreenState>();
}

// Starting at 9 of four tabs clamps to 3, the last. select(3) changes nothing and stays silent,
// select(1) notifies, and select(7) clamps back to 3 and notifies again: two notifications in all.
// A controller asked for zero tabs still has one.
TEST(TabController, SelectsWithinItsTabsAndTellsOnlyChanges) {
  TabController tabs(4, 9);
  EXPECT_EQ(tabs.index(), 3u);
  int heard = 0;
  tabs.addListener([&] { ++heard; });
  tabs.select(3);
  tabs.select(1);
  tabs.select(7);
  EXPECT_EQ(heard, 2);
  EXPECT_EQ(tabs.index(), 3u);
  EXPECT_EQ(TabController(0).length(), 1u);
}

TEST(Tabs, TappingATabShowsItsViewAndSwipingTheBodyDoesNot) {
  int pressed = 0;
  ScreenTester screen;
  screen.show(framed(TabbedScreen{.pressed = &pressed}));
  EXPECT_TRUE(screen.exists(Finder::text("board")));
  EXPECT_FALSE(screen.exists(Finder::text("list")));
  // Icon above label, the tabs sharing the width under the 64-high title row.
  const Rect pipeline = screen.rectOf(Finder::text("Pipeline"));
  EXPECT_LT(screen.rectOf(Finder::icon(icons::folder)).bottom, pipeline.top + 0.5);
  EXPECT_GT(pipeline.top, 64);
  EXPECT_LT(pipeline.bottom, 128);
  // The three tabs share the width equally, so the middle tab's centre sits at half the screen
  // width, which the expectation puts at 400.
  EXPECT_NEAR(screen.centreOf(Finder::text("To-Do")).x, 400, 1);

  screen.tap(Finder::text("To-Do"));
  EXPECT_TRUE(screen.exists(Finder::text("list")));
  EXPECT_FALSE(screen.exists(Finder::text("board")));

  // Dragging the body either way must not change the tab, so the list view is still shown.
  screen.drag(Finder::text("list"), {-300, 0});
  screen.drag(Finder::text("list"), {300, 0});
  screen.settle();
  EXPECT_TRUE(screen.exists(Finder::text("list")));
}

TEST(Scaffold, FloatingButtonsSitSideBySideAtTheBottomEnd) {
  int pressed = 0;
  ScreenTester screen({.width = 800, .height = 600});
  screen.show(framed(TabbedScreen{.pressed = &pressed}));
  EXPECT_FALSE(screen.exists(Finder::type<FloatingButton>()));
  screen.tap(Finder::text("Notes"));
  const Rect note = screen.rectOf(Finder::icon(icons::edit_note));
  const Rect check = screen.rectOf(Finder::icon(icons::checklist));
  EXPECT_LT(check.right, note.left);
  ASSERT_EQ(screen.findAll(Finder::type<FloatingButton>()).size(), 2u);
  const Rect regular = screen.rectOf(Finder::key("note"));
  // The regular button is 56 wide and sits 16 in from the right and bottom of the 800 by 600
  // screen. The small button lies wholly to its left.
  EXPECT_EQ(regular.right, 800 - 16);
  EXPECT_EQ(regular.bottom, 600 - 16);
  EXPECT_EQ(regular.width(), 56);
  // The regular button's press reaches the counter through the pointer the page passed down.
  screen.tap(Finder::icon(icons::edit_note));
  EXPECT_EQ(pressed, 1);
  screen.tap(Finder::text("Pipeline"));
  // Going back to the first tab rebuilds the page without floating buttons.
  EXPECT_FALSE(screen.exists(Finder::type<FloatingButton>()));
}

TEST(Tooltips, ShowAfterTheMouseRestsAndGoWhenItLeaves) {
  int pressed = 0;
  ScreenTester screen;
  screen.show(framed(TabbedScreen{.pressed = &pressed}));
  // After 200 ms of rest no tooltip shows; after 600 ms in all, it shows below the icon. Moving
  // the mouse away removes it without any pump.
  screen.hover(Finder::icon(icons::settings_outlined));
  screen.pump(200ms);
  EXPECT_FALSE(screen.exists(Finder::text("Settings")));
  screen.pump(400ms);
  ASSERT_TRUE(screen.exists(Finder::text("Settings")));
  EXPECT_GT(screen.rectOf(Finder::text("Settings")).top,
            screen.rectOf(Finder::icon(icons::settings_outlined)).bottom);
  screen.moveMouseTo({10, 300});
  EXPECT_FALSE(screen.exists(Finder::text("Settings")));
}

}  // namespace
}  // namespace jw::ui
