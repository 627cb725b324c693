/*
 * Tests ChecklistItemTile shown in a column above a second text field that can take the focus. The
 * tile's callbacks record changed item copies in changes, and delete and submit calls in log.
 * field() reads the first TextField in tree order, which is the tile's own. The tests tap, type
 * and press keys through ScreenTester, then call show() again to give the tile new item data the
 * way a parent rebuild would.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/toolkit/material/selection/checkbox.h"
#include "platform/toolkit/material/theme/app_frame.h"
#include "platform/toolkit/widgets/navigation/window_frame.h"
#include "tests/app/support/app_screen_fixture.h"
#include "tests/platform/toolkit/widgets/keyboard_input.h"
#include "widgets/checklist_item_tile.h"

namespace jotwell {
namespace {

namespace icons = jw::ui::icons;
namespace keys = jw::ui::keys;
using jw::ui::testing::Finder;
using jw::ui::testing::press;
using jw::ui::testing::type;
using ::testing::ElementsAre;

class ChecklistItemTileTest : public ::testing::Test {
 protected:
  // Shows the tile for `item` above a second field, the next place for the focus.
  void show(ChecklistItem item, bool autofocus = false) {
    // Each call replaces the shown tree. Calling it again with another item updates the tile that
    // is already shown.
    tester.show(jw::ui::AppFrame{
        .themeMode = jw::ui::ThemeMode::light,
        .home = jw::ui::WindowFrame{
            .home = jw::ui::Column{
                .children = {
                    ChecklistItemTile{
                        .item = std::move(item),
                        .onChanged = [this](ChecklistItem c) { changes.push_back(c); },
                        .onDelete = [this] { log.push_back("delete"); },
                        .onSubmit = [this] { log.push_back("submit"); },
                        .autofocus = autofocus},
                    jw::ui::TextField{.controller = &next, .focusNode = &nextFocus},
                }}}});
  }
  // The tile comes first in the column, so the front match is its field and not next.
  const jw::ui::TextField& field() {
    return tester.findAll(Finder::type<jw::ui::TextField>())
        .front()
        ->control()
        .as<jw::ui::TextField>();
  }

  // The field's controller and focus outlive the screen that shows them.
  jw::ui::TextController next;
  jw::ui::FocusNode nextFocus;
  jw::ui::testing::ScreenTester tester;
  std::vector<ChecklistItem> changes;
  std::vector<std::string> log;
};

TEST_F(ChecklistItemTileTest, TheUsersEditsAreReportedAsChangedCopiesOfTheEntry) {
  // Each keystroke reports a whole copy of the item with the text so far: "M", then "M " with its
  // trailing space. The id and the done flag stay unchanged.
  show({"a", "", false});
  tester.tap(testing::nthOf(tester, Finder::type<jw::ui::TextField>(), 0));
  type(tester, "M");
  type(tester, " ");
  EXPECT_EQ(changes, (std::vector<ChecklistItem>{{"a", "M", false}, {"a", "M ", false}}));

  // Enter moves the focus on, then submits, and changes nothing.
  changes.clear();
  // Enter moves the focus to the field below and calls onSubmit, without any change.
  press(tester, keys::enter);
  EXPECT_TRUE(nextFocus.hasFocus());
  EXPECT_THAT(log, ElementsAre("submit"));
  EXPECT_TRUE(changes.empty());

  // The close icon calls onDelete only.
  tester.tap(Finder::icon(icons::close));
  EXPECT_THAT(log, ElementsAre("submit", "delete"));
  EXPECT_TRUE(changes.empty());
}

TEST_F(ChecklistItemTileTest, TickingReportsTheDoneFlagAndADoneEntryIsStruckThrough) {
  show({"a", "Milk", false});
  EXPECT_FALSE(field().style.lineThrough.value_or(false));
  // Ticking reports a copy with done set. The strike-through appears only once the parent shows
  // the done item.
  tester.tap(Finder::type<jw::ui::Checkbox>());
  EXPECT_EQ(changes, (std::vector<ChecklistItem>{{"a", "Milk", true}}));

  show({"a", "Milk", true});
  EXPECT_TRUE(field().style.lineThrough.value_or(false));
  // A done entry also gets a text colour of its own.
  EXPECT_NE(field().style.color, std::nullopt);
  show({"a", "Milk", false});
  EXPECT_FALSE(field().style.lineThrough.value_or(false));
}

TEST_F(ChecklistItemTileTest, TextFromTheParentReplacesTheFieldsOnlyWhileItHasNoFocus) {
  show({"a", "Milk", false});
  tester.tap(testing::nthOf(tester, Finder::type<jw::ui::TextField>(), 0));
  type(tester, "s");
  // The field still has the focus, so the parent's "Bread" does not overwrite the typed "Milks".
  show({"a", "Bread", false});
  EXPECT_TRUE(tester.exists(testing::fieldHolding("Milks")));

  // Tapping the second field takes the focus away, so the next text from the parent replaces the
  // field's text.
  tester.tap(testing::nthOf(tester, Finder::type<jw::ui::TextField>(), 1));
  show({"a", "Bread", false});
  EXPECT_TRUE(tester.exists(testing::fieldHolding("Bread")));
  // Text replaced by the parent is not reported as a change.
  EXPECT_EQ(changes.size(), 1u);  // only the typed letter
}

TEST_F(ChecklistItemTileTest, OnlyATileMadeWithAutofocusTakesTheFocusAfterItsFirstFrame) {
  show({"a", "", false});
  // Rebuilding a tile that is already shown with autofocus set does not take the focus, so the
  // typed x goes nowhere.
  show({"a", "", false}, true);
  tester.settle();
  type(tester, "x");
  EXPECT_TRUE(changes.empty());

  // Clearing the screen makes the tile below a new one, which takes the focus after its first
  // frame.
  tester.show(jw::ui::SizedBox{});
  show({"b", "", false}, true);
  tester.settle();
  type(tester, "x");
  EXPECT_EQ(changes, (std::vector<ChecklistItem>{{"b", "x", false}}));
}

}  // namespace
}  // namespace jotwell
