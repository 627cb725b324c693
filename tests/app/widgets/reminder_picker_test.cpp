/*
 * Checks the reminder picker row. With no reminder it reads "No reminder"; with one it shows the
 * date and time and a close icon that clears it. A tap on the row opens a date picker and then a
 * time picker, whose OK hands the chosen moment to onChanged. The clock is fixed at 23:30:17 on 5
 * January 2030 local time, and every call to onChanged is kept in changes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "models/local_date_time.h"
#include "platform/toolkit/material/theme/app_frame.h"
#include "platform/toolkit/widgets/navigation/window_frame.h"
#include "tests/app/support/app_screen_fixture.h"
#include "tests/app/support/scoped_clock.h"
#include "tests/platform/toolkit/widgets/keyboard_input.h"
#include "widgets/reminder_picker.h"

namespace jotwell {
namespace {

namespace icons = jw::ui::icons;
using jw::ui::testing::Finder;
using jw::ui::testing::type;

constexpr std::int64_t kSecond = 1'000'000;

// 2030-01-05 15:07:42 in the local zone, whatever it is.
DateTime localTime(int year, int month, int day, int hour, int minute, int seconds = 0) {
  // The local date and minute are turned into an instant first, and the seconds are added after as
  // microseconds.
  const DateTime t = LocalDateTime{year, month, day, hour, minute}.toDateTime();
  return DateTime::fromMicrosecondsSinceEpoch(t.microsecondsSinceEpoch() + seconds * kSecond);
}

class ReminderPickerTest : public ::testing::Test {
 protected:
  void show(std::optional<DateTime> value) {
    tester.show(jw::ui::AppFrame{
        .themeMode = jw::ui::ThemeMode::light,
        .home = jw::ui::WindowFrame{
            .home = ReminderPicker{.value = value, .onChanged = [this](std::optional<DateTime> v) {
                                     changes.push_back(v);
                                   }}}});
  }
  void tapRow() {
    // Taps a fixed point taken to lie on the picker row, then settles so the date picker is open
    // before the next step.
    tester.tapAt({100, 28});
    tester.settle();
  }
  void ok() {
    tester.tap(Finder::text("OK"));
    tester.settle();
  }

  jw::ui::testing::ScreenTester tester;
  testing::ScopedClock clock{localTime(2030, 1, 5, 23, 30, 17).microsecondsSinceEpoch()};
  std::vector<std::optional<DateTime>> changes;
};

TEST_F(ReminderPickerTest, WithoutAReminderThePickersStartAnHourFromNow) {
  show(std::nullopt);
  EXPECT_TRUE(tester.exists(Finder::text("No reminder")));
  EXPECT_FALSE(tester.exists(Finder::icon(icons::close)));
  tapRow();
  EXPECT_TRUE(tester.exists(Finder::text("Sun, Jan 6")));  // 00:30 tomorrow
  EXPECT_TRUE(tester.exists(Finder::text("January 2030")));
  ok();
  EXPECT_TRUE(tester.exists(Finder::text("Enter time")));
  // An hour after 23:30:17 is 00:30:17 on 6 January. The time picker shows hour 0 as 12 with
  // minute 30, and the seconds are dropped from the result.
  EXPECT_TRUE(tester.exists(testing::fieldHolding("12")));
  EXPECT_TRUE(tester.exists(testing::fieldHolding("30")));
  ok();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0], localTime(2030, 1, 6, 0, 30));  // seconds zero
}

TEST_F(ReminderPickerTest, AReminderIsShownAndClearedWithoutOpeningAPicker) {
  show(localTime(2030, 1, 5, 15, 7, 42));
  EXPECT_TRUE(tester.exists(Finder::text("Jan 5, 2030 3:07\u202FPM")));
  tester.tap(Finder::icon(icons::close));
  tester.settle();
  // Clearing sends nullopt once, and no date picker opens.
  EXPECT_FALSE(tester.exists(Finder::text("Select date")));
  EXPECT_EQ(changes, (std::vector<std::optional<DateTime>>{std::nullopt}));
}

TEST_F(ReminderPickerTest, TheChosenDayTakesTheReminderTimeOfDay) {
  show(localTime(2030, 1, 20, 8, 30));
  tapRow();
  // Picking day 10 keeps the reminder's 8:30, so the time picker opens on hour 8.
  tester.tap(Finder::text("10"));
  EXPECT_TRUE(tester.exists(Finder::text("Thu, Jan 10")));
  ok();
  EXPECT_TRUE(tester.exists(testing::fieldHolding("8")));
  ok();
  EXPECT_EQ(changes, (std::vector<std::optional<DateTime>>{localTime(2030, 1, 10, 8, 30)}));
}

TEST_F(ReminderPickerTest, CancellingEitherPickerChangesNothing) {
  show(localTime(2030, 1, 20, 8, 30));
  tapRow();
  // The first Cancel closes the date picker; the second run gets past the date and then cancels
  // the time picker.
  tester.tap(Finder::text("Cancel"));
  tester.settle();
  tapRow();
  ok();
  tester.tap(Finder::text("Cancel"));
  tester.settle();
  EXPECT_FALSE(tester.exists(Finder::text("Enter time")));
  EXPECT_TRUE(changes.empty());
}

TEST_F(ReminderPickerTest, DaysFromYesterdayAreOfferedAndAnOlderReminderOpensOnYesterday) {
  show(localTime(2029, 12, 1, 9, 15));
  tapRow();
  // Yesterday is 4 January, and the 1 December reminder lies before it. So the date picker opens
  // on the first offered day, while 9:15 is kept for the time.
  EXPECT_TRUE(tester.exists(Finder::text("Fri, Jan 4")));  // the first day, not the reminder's
  tester.tap(Finder::text("3"));                           // before yesterday: not offered
  EXPECT_TRUE(tester.exists(Finder::text("Fri, Jan 4")));
  ok();
  EXPECT_TRUE(tester.exists(testing::fieldHolding("9")));
  EXPECT_TRUE(tester.exists(testing::fieldHolding("15")));
  ok();
  EXPECT_EQ(changes, (std::vector<std::optional<DateTime>>{localTime(2030, 1, 4, 9, 15)}));
}

TEST_F(ReminderPickerTest, ATypedTimeOutsideTheClockKeepsTheTimePickerOpen) {
  show(localTime(2030, 1, 20, 8, 30));
  tapRow();
  ok();
  tester.tap(testing::fieldHolding("8"));
  jw::ui::testing::press(tester, jw::ui::keys::backspace);
  // Hour 8 is erased and 13 typed. 13 is outside the twelve-hour clock, so OK leaves the time
  // picker open and reports nothing.
  type(tester, "13");
  ok();
  EXPECT_TRUE(tester.exists(Finder::text("Enter time")));
  EXPECT_TRUE(changes.empty());
  tester.tap(Finder::text("Cancel"));  // the pick ends before the screen goes
  tester.settle();
  EXPECT_TRUE(changes.empty());
}

}  // namespace
}  // namespace jotwell
