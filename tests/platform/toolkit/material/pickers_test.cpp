/*
 * Checks the date and time logic behind the pickers. SelectableDays holds an inclusive range of
 * days, clamps a starting day into it, and lays out a month as a Sunday-first grid of 42 cells.
 * TimeOfDay converts between a 24-hour value and the 12-hour dial, typed text, and dial angles.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "platform/toolkit/material/pickers/selectable_days.h"
#include "platform/toolkit/material/pickers/time_of_day.h"

namespace jw::ui {
namespace {

using namespace std::chrono;

TEST(SelectableDays, OffersTheDaysFromFirstToLastBothIncluded) {
  // Both ends of the range are included, and the month bounds are taken from the two ends.
  const SelectableDays days(2026y / December / 15d, 2031y / December / 14d);
  EXPECT_FALSE(days.contains(2026y / December / 14d));
  EXPECT_TRUE(days.contains(2026y / December / 15d));
  EXPECT_TRUE(days.contains(2031y / December / 14d));
  EXPECT_FALSE(days.contains(2031y / December / 15d));
  EXPECT_FALSE(days.contains(2027y / February / 29d));  // no such day
  EXPECT_EQ(days.firstMonth(), 2026y / December);
  EXPECT_EQ(days.lastMonth(), 2031y / December);
}

TEST(SelectableDays, AnInitialDayOutsideTheRangeOpensOnTheNearerEnd) {
  const SelectableDays days(2026y / December / 15d, 2027y / January / 10d);
  EXPECT_EQ(days.clamp(2026y / December / 20d), 2026y / December / 20d);
  EXPECT_EQ(days.clamp(2020y / March / 1d), 2026y / December / 15d);
  EXPECT_EQ(days.clamp(2030y / March / 1d), 2027y / January / 10d);
  // An invalid date such as February 30 clamps to the first day, which is also the nearer end
  // here.
  EXPECT_EQ(days.clamp(2026y / February / 30d), 2026y / December / 15d);
  // A range given backwards offers its first day alone.
  const SelectableDays backwards(2026y / December / 15d, 2026y / December / 1d);
  // A backwards range offers its first day alone.
  EXPECT_TRUE(backwards.contains(2026y / December / 15d));
  EXPECT_FALSE(backwards.contains(2026y / December / 1d));
}

TEST(SelectableDays, MonthPagesStartOnSunday) {
  struct Case {
    year_month month;
    int firstCell;  // where day 1 sits
    int days;
  };
  const Case cases[] = {
      {2026y / December, 2, 31},  // starts on a Tuesday
      {2026y / February, 0, 28},  // starts on a Sunday
      {2028y / February, 2, 29},  // leap year
      {2026y / August, 6, 31},    // starts on a Saturday: the page needs all six weeks
  };
  for (const Case& c : cases) {
    const auto page = SelectableDays::monthPage(c.month);
    int filled = 0;
    // A page has 42 cells, six weeks of seven. Filled cell i must hold day i - firstCell + 1, and
    // every cell outside the month must be empty. For example, December 2026 with firstCell 2 puts
    // day 1 in cell 2 and day 31 in cell 32.
    for (int i = 0; i < 42; ++i) {
      if (page[i]) {
        EXPECT_EQ(static_cast<unsigned>(page[i]->day()),
                  static_cast<unsigned>(i - c.firstCell + 1));
        ++filled;
      } else {
        EXPECT_TRUE(i < c.firstCell || i >= c.firstCell + c.days) << i;
      }
    }
    EXPECT_EQ(filled, c.days);
  }
}

TEST(TimeOfDay, TwelveHourClockAndPeriodSwitch) {
  // Hour 0 reads as 12 AM and hour 12 as 12 PM. withPeriod moves the hour by twelve.
  // withHourOfPeriod(12) gives 12 in the afternoon and 0 in the morning.
  EXPECT_EQ((TimeOfDay{0, 5}).hourOfPeriod(), 12);
  EXPECT_FALSE((TimeOfDay{0, 5}).isPm());
  EXPECT_EQ((TimeOfDay{12, 5}).hourOfPeriod(), 12);
  EXPECT_TRUE((TimeOfDay{12, 5}).isPm());
  EXPECT_EQ((TimeOfDay{15, 7}).hourOfPeriod(), 3);
  EXPECT_EQ((TimeOfDay{15, 7}).withPeriod(false), (TimeOfDay{3, 7}));
  EXPECT_EQ((TimeOfDay{3, 7}).withPeriod(true), (TimeOfDay{15, 7}));
  EXPECT_EQ((TimeOfDay{15, 7}).withHourOfPeriod(12), (TimeOfDay{12, 7}));
  EXPECT_EQ((TimeOfDay{3, 7}).withHourOfPeriod(12), (TimeOfDay{0, 7}));
}

TEST(TimeOfDay, TypedEntryTakesOnlyNumbersOfTheDial) {
  const TimeOfDay pm{20, 30};
  // A typed hour is a dial number from 1 to 12, read in the current period: 9 in the evening gives
  // 21, and 12 gives noon. Empty, zero, 13, non-digit, signed and three-digit entries give no
  // value.
  EXPECT_EQ(pm.withTypedHour("9"), (TimeOfDay{21, 30}));
  EXPECT_EQ(pm.withTypedHour("12"), (TimeOfDay{12, 30}));
  EXPECT_EQ(pm.withTypedMinute("05"), (TimeOfDay{20, 5}));
  for (const char* bad : {"", "0", "13", "1a", "-1", "001"}) {
    EXPECT_FALSE(pm.withTypedHour(bad).has_value()) << bad;
  }
  // Minutes take one or two digits below 60, so "05" is accepted while 60, letters and three
  // digits are refused.
  for (const char* bad : {"", "60", "x", "123"}) {
    EXPECT_FALSE(pm.withTypedMinute(bad).has_value()) << bad;
  }
}

// Angle 0 is the 12 mark and a quarter turn gives 3. A negative quarter gives 9, and just short of
// a full turn rounds back to 12.
TEST(TimeOfDay, DialAnglesPickTheNearestMark) {
  constexpr double turn = 2 * std::numbers::pi;
  EXPECT_EQ(TimeOfDay::hourOfPeriodAt(0), 12);
  EXPECT_EQ(TimeOfDay::hourOfPeriodAt(turn / 4), 3);
  EXPECT_EQ(TimeOfDay::hourOfPeriodAt(turn * 0.99), 12);
  EXPECT_EQ(TimeOfDay::hourOfPeriodAt(-turn / 4), 9);
  // Minutes round to the nearest of 60 marks, so 59.4 gives 59 while 59.6 wraps to 0.
  EXPECT_EQ(TimeOfDay::minuteAt(turn / 2), 30);
  EXPECT_EQ(TimeOfDay::minuteAt(turn * 59.4 / 60), 59);
  EXPECT_EQ(TimeOfDay::minuteAt(turn * 59.6 / 60), 0);
}

}  // namespace
}  // namespace jw::ui
