/*
 * Checks the two date formatters against local instants built from calendar fields, with one case
 * per month. The cases cover midnight, noon, minutes below ten and the last minute of each half of
 * the day. Each case holds the form without the year and the form with it, both putting a narrow
 * no-break space before AM or PM.
 */
#include "text/date_format.h"

#include <gtest/gtest.h>

#include <ctime>

namespace jotwell {
namespace {

// The instant that the local clock shows as the given time, whatever zone the test runs in.
DateTime local(int year, int month, int day, int hour, int minute) {
  // Zero-initialised, so every field not set below starts at zero.
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = 59;  // seconds are never shown
  // -1 lets mktime decide whether daylight saving applies, so the wall-clock hour is kept in any
  // zone.
  fields.tm_isdst = -1;
  // The extra 999,999 microseconds put the instant at the very end of the minute, so the formatter
  // must truncate and not round: 15:05:59.999999 still shows 3:05 PM.
  return DateTime::fromMicrosecondsSinceEpoch(
      static_cast<std::int64_t>(std::mktime(&fields)) * 1'000'000 + 999'999);
}

TEST(DateFormatTest, FormatsTheMonthDayAndTimeOfDay) {
  struct Case {
    DateTime time;
    const char* monthDayTime;
    const char* monthDayYearTime;
  };
  // Hour 0 shows as 12 AM, 12 as 12 PM and 15 as 3 PM, and minutes below ten keep their leading
  // zero, as in 3:05.
  const Case cases[] = {
      {local(2027, 1, 5, 0, 0), "Jan 5 12:00\u202FAM", "Jan 5, 2027 12:00\u202FAM"},
      {local(2027, 2, 1, 12, 0), "Feb 1 12:00\u202FPM", "Feb 1, 2027 12:00\u202FPM"},
      {local(2027, 3, 7, 15, 5), "Mar 7 3:05\u202FPM", "Mar 7, 2027 3:05\u202FPM"},
      {local(2027, 4, 9, 0, 5), "Apr 9 12:05\u202FAM", "Apr 9, 2027 12:05\u202FAM"},
      {local(2027, 5, 10, 12, 5), "May 10 12:05\u202FPM", "May 10, 2027 12:05\u202FPM"},
      {local(2027, 6, 15, 11, 59), "Jun 15 11:59\u202FAM", "Jun 15, 2027 11:59\u202FAM"},
      {local(2027, 7, 4, 23, 59), "Jul 4 11:59\u202FPM", "Jul 4, 2027 11:59\u202FPM"},
      {local(2027, 8, 31, 1, 0), "Aug 31 1:00\u202FAM", "Aug 31, 2027 1:00\u202FAM"},
      {local(2027, 9, 2, 13, 0), "Sep 2 1:00\u202FPM", "Sep 2, 2027 1:00\u202FPM"},
      {local(2027, 10, 20, 9, 30), "Oct 20 9:30\u202FAM", "Oct 20, 2027 9:30\u202FAM"},
      {local(2027, 11, 3, 10, 0), "Nov 3 10:00\u202FAM", "Nov 3, 2027 10:00\u202FAM"},
      {local(2030, 12, 31, 22, 7), "Dec 31 10:07\u202FPM", "Dec 31, 2030 10:07\u202FPM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.monthDayYearTime);
    EXPECT_EQ(formatMonthDayTime(c.time), c.monthDayTime);
    EXPECT_EQ(formatMonthDayYearTime(c.time), c.monthDayYearTime);
  }
}

}  // namespace
}  // namespace jotwell
