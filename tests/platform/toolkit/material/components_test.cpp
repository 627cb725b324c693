/*
 * Drives Material controls through ScreenTester: each test shows a tree inside an AppFrame, then
 * taps, drags or moves the mouse and checks callbacks, found texts, sizes or frame pixels. framed
 * gives every test the same teal light and dark themes, so ThemeProbe's text shows which one
 * AppFrame put in force. The scrollbar test reads raw pixels of the rendered frame to see when the
 * thumb is drawn.
 */
#include <gtest/gtest.h>

#include "platform/toolkit/material/buttons/buttons.h"
#include "platform/toolkit/material/buttons/icon_button.h"
#include "platform/toolkit/material/chips/chips.h"
#include "platform/toolkit/material/selection/checkbox.h"
#include "platform/toolkit/material/selection/radio_row.h"
#include "platform/toolkit/material/theme/app_frame.h"
#include "platform/toolkit/widgets/navigation/window_frame.h"
#include "platform/toolkit/widgets/widgets.h"
#include "tests/support/screen_tester.h"

namespace jw::ui {
namespace {

using testing::Finder;
using testing::ScreenTester;

// Shows what the theme in force is, as a text.
struct ThemeProbe {
  // Theme::of gives the theme AppFrame put in force above this context, and its brightness picks
  // the text.
  Control build(BuildContext& context) const {
    return Text{.text =
                    Theme::of(context).colors.brightness == Brightness::dark ? "dark" : "light"};
  }
};

// Both themes come from the same seed, so only mode decides which is in force; system defers to
// the engine's brightness.
Control framed(Control home, ThemeMode mode = ThemeMode::light) {
  return AppFrame{.title = "Test",
                  .lightTheme = Theme::fromSeed(Color{0xFF009688}, Brightness::light),
                  .darkTheme = Theme::fromSeed(Color{0xFF009688}, Brightness::dark),
                  .themeMode = mode,
                  .home = Center{.child = std::move(home)}};
}

// Under system mode the probe starts light; switching the engine to dark and pumping turns it dark
// without showing the tree again.
TEST(AppFrame, SystemModeFollowsThePlatformBrightnessLive) {
  ScreenTester screen;
  screen.show(framed(ThemeProbe{}, ThemeMode::system));
  EXPECT_TRUE(screen.exists(Finder::text("light")));
  screen.engine().setBrightness(engine::Brightness::dark);
  screen.pump();
  EXPECT_TRUE(screen.exists(Finder::text("dark")));
  // A fixed mode ignores the platform.
  screen.show(framed(ThemeProbe{}, ThemeMode::light));
  EXPECT_TRUE(screen.exists(Finder::text("light")));
}

// Each control adds a different power of ten, so 111 shows that each enabled one fired once.
// Cancel has no onPressed, so it is disabled and a tap leaves the sum unchanged. Both the filled
// and the icon button lay out 40 high.
TEST(Buttons, PressCallsBackAndWithoutCallbackTheyAreDisabled) {
  int pressed = 0;
  ScreenTester screen;
  screen.show(
      framed(Column{.children = {
                        FilledButton{.label = "Save", .onPressed = [&] { ++pressed; }},
                        TonalButton{.label = "Tonal", .onPressed = [&] { pressed += 10; }},
                        TextButton{.label = "Cancel"},
                        IconButton{.icon = icons::close, .onPressed = [&] { pressed += 100; }},
                    }}));
  screen.tap(Finder::text("Save"));
  screen.tap(Finder::text("Tonal"));
  screen.tap(Finder::icon(icons::close));
  EXPECT_EQ(pressed, 111);
  EXPECT_FALSE(screen.isEnabled(Finder::text("Cancel")));
  screen.tap(Finder::text("Cancel"));
  EXPECT_EQ(pressed, 111);
  EXPECT_EQ(screen.rectOf(Finder::type<FilledButton>()).height(), 40);
  EXPECT_EQ(screen.rectOf(Finder::type<IconButton>()).height(), 40);
}

// Each callback gets the new value: the checked box reports off, the unselected chip All. The
// radio row already matches its group yet still reports 2, and the input chip's close icon calls
// onDeleted.
TEST(Selection, CheckboxChipAndRadioRowReportTheNewValue) {
  std::vector<std::string> heard;
  ScreenTester screen;
  screen.show(framed(Column{
      .children = {
          Checkbox{.value = true, .onChanged = [&](bool v) { heard.push_back(v ? "on" : "off"); }},
          ChoiceChip{.label = "All",
                     .selected = false,
                     .onSelected = [&](bool v) { heard.push_back(v ? "All" : "-"); }},
          RadioRow<int>{.value = 2,
                        .groupValue = 2,
                        .title = "Dark",
                        .onChanged = [&](int v) { heard.push_back(std::to_string(v)); }},
          InputChip{.label = "work", .onDeleted = [&] { heard.push_back("deleted"); }},
      }}));
  screen.tap(Finder::type<Checkbox>());
  screen.tap(Finder::text("All"));
  screen.tap(Finder::text("Dark"));  // selected already: still reported
  screen.tap(Finder::icon(icons::close));
  EXPECT_EQ(heard, (std::vector<std::string>{"off", "All", "2", "deleted"}));
}

// A 300 by 300 view over 1200 of content on a 300 by 400 screen. One pixel of the thumb is
// compared with the surface colour: hidden at rest, blended 40% toward onSurface after a scroll,
// gone 700 ms later, shown on hover, and draggable.
TEST(MaterialScrollbar, AThinThumbShowsWhileScrollingAndOnHoverAndCanBeDragged) {
  ScrollController scroll;
  ScreenTester screen({.width = 300, .height = 400});
  const Theme theme = Theme::fromSeed(Color{0xFF6750A4}, Brightness::light);
  screen.show(AppFrame{
      .lightTheme = theme,
      .themeMode = ThemeMode::light,
      .home = WindowFrame{
          .home =
              Align{.alignment = Alignment::topLeft(),
                    .child = SizedBox{.width = 300,
                                      .height = 300,
                                      .child = ScrollView{.controller = &scroll,
                                                          .child = SizedBox{.height = 1200}}}}}});
  screen.settle();
  // The thumb's middle, on the right edge: 4 wide inside 2 of padding, 75 high at the top.
  const auto thumb = [&] { return screen.engine().frame().pixel(295, 20); };
  const std::uint32_t surface = theme.colors.surface.argb;
  EXPECT_EQ(thumb(), surface) << "hidden while nothing happens";

  scroll.scrollBy(1);
  screen.pump();
  const Color shown = Color::lerp(theme.colors.surface, theme.colors.onSurface, 0.4);
  // Shifts of 0, 8, 16 and 24 compare the four 8-bit channels one at a time, each within 1 of the
  // blend.
  for (int shift = 0; shift < 32; shift += 8) {
    EXPECT_NEAR((thumb() >> shift) & 0xFF, (shown.argb >> shift) & 0xFF, 1) << shift;
  }
  // 700 ms of virtual time without scrolling is enough for the thumb to be gone.
  screen.pump(std::chrono::milliseconds(700));
  EXPECT_EQ(thumb(), surface) << "gone a moment after the scrolling";

  // Hovering inside the view shows the thumb; at y 350, below the 300-high view, it is hidden
  // again.
  screen.moveMouseTo({150, 150});
  EXPECT_NE(thumb(), surface) << "shown while the pointer is over the view";
  screen.moveMouseTo({150, 350});
  EXPECT_EQ(thumb(), surface);

  // Dragged down by a third of its travel (225 for 900).
  screen.moveMouseTo({295, 20});
  // The pointer was first moved onto the thumb's middle; dragging 75 down is a third of the 225
  // travel.
  screen.dragFrom({295, 20}, {0, 75});
  // 1 from the earlier scrollBy plus a third of the 900 scrollable extent, 300, within 2.
  EXPECT_NEAR(scroll.offset(), 1 + 300, 2);
}

}  // namespace
}  // namespace jw::ui
