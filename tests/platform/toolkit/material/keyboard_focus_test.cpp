/*
 * Checks keyboard focus on five Material controls stacked in a column under a light theme.
 * ringed() tells which controls show the focus ring by reading one pixel just left of each
 * control's box and comparing it with the theme's secondary colour. Each control's tap callback
 * appends its key to taps. Tests can therefore check both which single control holds the ring
 * after each Tab, and which controls Enter or Space activated, in order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/toolkit/material/buttons/buttons.h"
#include "platform/toolkit/material/buttons/icon_button.h"
#include "platform/toolkit/material/chips/chips.h"
#include "platform/toolkit/material/fields/edit_field.h"
#include "platform/toolkit/material/ink/render_focus_ring.h"
#include "platform/toolkit/material/lists/list_row.h"
#include "platform/toolkit/material/theme/app_frame.h"
#include "platform/toolkit/widgets/navigation/window_frame.h"
#include "platform/toolkit/widgets/widgets.h"
#include "tests/platform/toolkit/widgets/keyboard_input.h"
#include "tests/support/screen_tester.h"

namespace jw::ui {
namespace {

using testing::Finder;
using testing::press;
using testing::ScreenTester;

// Kept by name so ringed() can compare pixels with its secondary colour, the colour the ring is
// expected to be drawn in.
const Theme kLight = Theme::fromSeed(Color{0xFF6750A4}, Brightness::light);

// The pixel in the middle of where the ring runs, left of the box of what `finder` finds.
std::uint32_t ringPixel(ScreenTester& screen, const Finder& finder) {
  const Rect box = screen.rectOf(finder);
  // The ring starts kGap outside the box and is kWidth wide, so its middle lies kGap plus half of
  // kWidth left of the box's left edge. The pixel is read there, on the box's vertical centre.
  const double middle = RenderFocusRing::kGap + RenderFocusRing::kWidth / 2;
  return screen.engine().frame().pixel(static_cast<int>(std::floor(box.left - middle)),
                                       static_cast<int>(box.centre().y));
}

class KeyboardFocusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto tapped = [this](std::string what) { return [this, what] { taps.push_back(what); }; };
    std::vector<Control> controls{
        FilledButton{.key = "button", .label = "Save", .onPressed = tapped("button")},
        IconButton{.key = "icon", .icon = icons::close, .onPressed = tapped("icon")},
        ChoiceChip{
            .key = "chip", .label = "Work", .onSelected = [this](bool) { taps.push_back("chip"); }},
        SizedBox{.width = 300,
                 .child = ListRow{.key = "row", .headline = "Milk", .onTap = tapped("row")}},
        SizedBox{.width = 300, .child = EditField{.key = "field", .label = "Title"}},
    };
    std::vector<Control> placed;
    // Each control is aligned to the top-left of its slot, so its box starts at the column's left
    // edge, where ringPixel looks just outside it.
    for (Control& c : controls) {
      placed.push_back(Align{.alignment = Alignment::topLeft(), .child = std::move(c)});
    }
    screen.show(AppFrame{
        .lightTheme = kLight,
        .themeMode = ThemeMode::light,
        .home = WindowFrame{
            .home = Padding{.padding = EdgeInsets::all(24),
                            .child = Column{.spacing = 16, .children = std::move(placed)}}}});
    screen.settle();
  }

  // Which controls show the ring now.
  std::vector<std::string> ringed() {
    std::vector<std::string> shown;
    for (const char* key : kKeys) {
      if (ringPixel(screen, Finder::key(key)) == kLight.colors.secondary.argb) {
        shown.push_back(key);
      }
    }
    return shown;
  }

  // Listed in column order, which is also the order Tab must visit.
  static constexpr const char* kKeys[] = {"button", "icon", "chip", "row", "field"};
  ScreenTester screen;
  std::vector<std::string> taps;
};

TEST_F(KeyboardFocusTest, TabGivesEachControlInTurnTheRingAndEnterOrSpaceTapsIt) {
  // No control has the ring before the first key press.
  EXPECT_TRUE(ringed().empty());
  for (const char* key : kKeys) {
    press(screen, keys::tab);
    screen.settle();
    // After each Tab, exactly one control shows the ring: the next one in column order.
    EXPECT_EQ(ringed(), std::vector<std::string>{key});
  }
  // From the field, Tab wraps round to the button. The Tabs that follow move on by one while Enter
  // and Space alternate, so the button, icon, chip and row each get one activation and the field
  // gets none.
  press(screen, keys::tab);  // round to the button
  press(screen, keys::enter);
  press(screen, keys::tab);
  press(screen, keys::space);
  press(screen, keys::tab);
  press(screen, keys::enter);
  press(screen, keys::tab);
  press(screen, keys::space);
  EXPECT_EQ(taps, (std::vector<std::string>{"button", "icon", "chip", "row"}));
}

TEST_F(KeyboardFocusTest, APointerPressEndsTheRingAndTheFocusItGivesShowsNone) {
  press(screen, keys::tab);
  ASSERT_EQ(ringed(), std::vector<std::string>{"button"});
  // A pointer press on the label gives the field the focus but no ring. Shift+Tab from the field
  // then goes back to the row, which shows the ring again.
  screen.tap(Finder::text("Title"));
  screen.settle();
  EXPECT_TRUE(ringed().empty()) << "the field took the focus from a press";
  press(screen, keys::tab, kShift);
  screen.settle();
  EXPECT_EQ(ringed(), std::vector<std::string>{"row"});
}

}  // namespace
}  // namespace jw::ui
