#include <gtest/gtest.h>

#include "platform/toolkit/material/buttons/buttons.h"
#include "platform/toolkit/material/buttons/icon_button.h"
#include "platform/toolkit/material/chips/chips.h"
#include "platform/toolkit/material/selection/checkbox.h"
#include "platform/toolkit/material/selection/radio_row.h"
#include "platform/toolkit/material/theme/app_frame.h"
#include "platform/toolkit/widgets/widgets.h"
#include "tests/support/screen_tester.h"

namespace jw::ui {
namespace {

using testing::Finder;
using testing::ScreenTester;

// Shows what the theme in force is, as a text.
struct ThemeProbe {
  Control build(BuildContext& context) const {
    return Text{.text =
                    Theme::of(context).colors.brightness == Brightness::dark ? "dark" : "light"};
  }
};

Control framed(Control home, ThemeMode mode = ThemeMode::light) {
  return AppFrame{.title = "Test",
                  .lightTheme = Theme::fromSeed(Color{0xFF009688}, Brightness::light),
                  .darkTheme = Theme::fromSeed(Color{0xFF009688}, Brightness::dark),
                  .themeMode = mode,
                  .home = Center{.child = std::move(home)}};
}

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

}  // namespace
}  // namespace jw::ui
