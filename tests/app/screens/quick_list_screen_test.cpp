/*
 * Tests the quick-list screen against a signed-in test cloud. It covers the empty state per list
 * kind, adding trimmed text by button or Enter, blocking repeat adds while one is pending, and
 * ticking, unticking, deleting and swiping rows. The helpers reach the list's service and items
 * stream through the same providers the screen uses, so the tests can set up data and check writes
 * without going through the UI. showList waits until the loading spinner is gone, so later lookups
 * see the loaded list. The input field is the one dense rounded edit field, and the add button is
 * the one filled button.
 */
#include "screens/quick_list_screen.h"

#include "platform/toolkit/material/buttons/buttons.h"
#include "platform/toolkit/material/fields/edit_field.h"
#include "platform/toolkit/material/progress/circular_progress.h"
#include "platform/toolkit/material/selection/checkbox.h"
#include "providers/quick_list_provider.h"
#include "tests/app/support/app_screen_fixture.h"

namespace jotwell {
namespace {

using jw::ui::testing::Finder;
namespace icons = jw::ui::icons;

class QuickListScreenTest : public testing::AppScreenFixture {
 protected:
  // Every test needs a signed-in user before the list providers can read or write.
  void SetUp() override { cloud.createUser(); }

  std::shared_ptr<const QuickListService> service(QuickListKind kind = QuickListKind::todo) {
    return scope.read(quickListServiceProvider(kind));
  }
  // The items the list holds now, as the stream delivers them.
  std::vector<QuickItem> items(QuickListKind kind = QuickListKind::todo) {
    const auto value = scope.read(quickListItemsProvider(kind));
    // Before the stream has delivered anything, this gives an empty list, so size checks in
    // pumpUntil loops never dereference a missing value.
    return value.hasData() ? **value.valueOrNull() : std::vector<QuickItem>{};
  }
  void showList(QuickListKind kind = QuickListKind::todo) {
    show(QuickListScreen{.kind = kind});
    // A circular progress indicator also stands for the add button's busy state. Here it only
    // marks the initial load, because nothing has been added yet.
    ASSERT_TRUE(
        pumpUntil([&] { return !screen.exists(Finder::type<jw::ui::CircularProgress>()); }));
  }
  // The input row's field, dense with round ends.
  Finder field() const {
    return Finder{"the dense rounded field", [](const jw::ui::Element& e) {
                    if (!e.control().is<jw::ui::EditField>()) {
                      return false;
                    }
                    const auto& field = e.control().as<jw::ui::EditField>();
                    return field.look == jw::ui::FieldLook::rounded && field.dense;
                  }};
  }
  Finder addButton() const { return Finder::type<jw::ui::FilledButton>(); }
};

TEST_F(QuickListScreenTest, EmptyListsNameTheirListAndHintTheirKind) {
  struct Case {
    QuickListKind kind;
    const char* title;
    const char* hint;
  };
  // Both kinds share the "box below" line but differ in title and in the field hint. The loop
  // shows each kind in turn on the same fixture.
  for (const Case& c : {Case{QuickListKind::todo, "To-Do is empty", "Add a task"},
                        Case{QuickListKind::grocery, "Groceries is empty", "Add an item"}}) {
    showList(c.kind);
    EXPECT_TRUE(shows(c.title)) << screen.describeScreen();
    EXPECT_TRUE(shows("Add an item from the box below"));
    EXPECT_TRUE(shows(c.hint));
    EXPECT_TRUE(screen.exists(Finder::icon(icons::check_circle_outline)));
  }
}

TEST_F(QuickListScreenTest, AddsTheTrimmedTextByButtonAndEnterAndIgnoresBlanks) {
  showList();
  // Three blanks trim to nothing, so neither the tap nor Enter adds an item and the button never
  // turns busy.
  typeInto(field(), "   ");
  screen.tap(addButton());
  pressKey(JW_KEY_ENTER);
  pumpFor(std::chrono::milliseconds(50));
  EXPECT_TRUE(items().empty());
  EXPECT_TRUE(screen.isEnabled(addButton())) << "blanks leave the button as it was";

  typeInto(field(), "  milk  ");  // after the blanks that stayed
  screen.tap(addButton());
  // Done once the button shows its icon again.
  ASSERT_TRUE(pumpUntil([&] { return screen.exists(Finder::icon(icons::add)); }));
  ASSERT_TRUE(shows("milk"));
  EXPECT_EQ(items().at(0).text, "milk");
  EXPECT_FALSE(items().at(0).done);
  // The hint shows only when the field is empty, so its presence proves the field was cleared
  // after the add.
  EXPECT_TRUE(shows("Add a task")) << "the field is empty again";

  jw::ui::testing::type(screen, "eggs");  // the field kept the focus
  pressKey(JW_KEY_ENTER);
  ASSERT_TRUE(pumpUntil([&] { return shows("eggs"); }));
  ASSERT_EQ(items().size(), 2U);
  EXPECT_EQ(items().at(1).text, "eggs");
}

TEST_F(QuickListScreenTest, WhileAnAddRunsTheButtonIsBusyAndEnterAddsNothingMore) {
  showList();
  typeInto(field(), "bread");
  // With the backend unreachable, the item still appears in the items stream but its write never
  // completes, so the button stays busy for as long as the test needs.
  cloud.setBackendReachable(false);  // the write stays pending: the add does not complete
  screen.tap(addButton());
  EXPECT_TRUE(screen.exists(Finder::type<jw::ui::CircularProgress>()));
  EXPECT_FALSE(screen.isEnabled(addButton()));
  pressKey(JW_KEY_ENTER);
  pressKey(JW_KEY_ENTER);
  // The single item shows that the first tap's add reached the list, while neither Enter press
  // added a second one.
  ASSERT_TRUE(pumpUntil([&] { return items().size() == 1; }));
  pumpFor(std::chrono::milliseconds(50));
  EXPECT_EQ(items().size(), 1U) << "Enter while busy must not add the item again";
  cloud.setBackendReachable(true);
  // Once the backend is reachable again, the pending write completes, the add icon returns, and
  // the count is still one.
  ASSERT_TRUE(pumpUntil([&] { return screen.exists(Finder::icon(icons::add)); }));
  EXPECT_EQ(items().size(), 1U);
}

TEST_F(QuickListScreenTest, RowsTickUntickAndDeleteThroughTheService) {
  cloud.wait(service()->add("milk"));
  cloud.wait(service()->add("eggs"));
  showList();
  ASSERT_TRUE(pumpUntil([&] { return shows("eggs"); }));
  // The row's y is taken once and reused for ticking, unticking and deleting, so all three act on
  // the milk row.
  const double milkRow = screen.centreOf(Finder::text("milk")).y;

  screen.tapAt({28, milkRow});  // the row's checkbox
  // Ticking goes through the service: the stored item's done flag is what the test waits for, not
  // the checkbox drawing.
  ASSERT_TRUE(pumpUntil([&] { return items().at(0).done; }));
  ASSERT_TRUE(pumpUntil([&] { return screen.exists(Finder::text("milk")); }));
  screen.pump(std::chrono::milliseconds(500));  // a second tap, not a double tap
  screen.tapAt({28, milkRow});
  ASSERT_TRUE(pumpUntil([&] { return !items().at(0).done; })) << "unticking sets false";

  // 800 - 28 places the tap 28 pixels in from the right edge, on the same row as the checkbox.
  screen.tapAt({800 - 28, milkRow});  // the row's "Delete" button: no dialog
  ASSERT_TRUE(pumpUntil([&] { return !shows("milk"); }));
  ASSERT_EQ(items().size(), 1U);
  EXPECT_EQ(items().at(0).text, "eggs");
}

TEST_F(QuickListScreenTest, OnlyASwipeTowardsTheStartDeletesAndAFailedOneBringsTheRowBack) {
  cloud.wait(service()->add("milk"));
  showList();
  ASSERT_TRUE(pumpUntil([&] { return shows("milk"); }));

  // A drag of +500 goes towards the end of the row. The row stays and the stored list still has
  // one item.
  screen.drag(Finder::text("milk"), {500, 0});
  pumpFor(std::chrono::milliseconds(50));
  EXPECT_TRUE(shows("milk"));
  EXPECT_EQ(items().size(), 1U);

  // With commits refused, the swipe towards the start tries a delete that fails. The screen shows
  // the "Delete failed: " message and puts the row back, and the stored item remains.
  cloud.backend().refuseCommits("permission-denied");
  screen.drag(Finder::text("milk"), {-500, 0});
  ASSERT_TRUE(pumpUntil([&] { return screen.exists(Finder::textContaining("Delete failed: ")); }));
  ASSERT_TRUE(pumpUntil([&] { return shows("milk"); })) << screen.describeScreen();
  EXPECT_EQ(items().size(), 1U);

  // After commits are accepted again, the same swipe removes the item and the empty-list title for
  // To-Do returns.
  cloud.backend().acceptCommits();
  screen.drag(Finder::text("milk"), {-500, 0});
  ASSERT_TRUE(pumpUntil([&] { return items().empty(); }));
  ASSERT_TRUE(pumpUntil([&] { return shows("To-Do is empty"); }));
}

}  // namespace
}  // namespace jotwell
