#pragma once

#include <string>

#include "models/date_time.h"

namespace jotwell {

// US-English date texts of an instant, in the local time zone. The time of day is the 12-hour
// form: the hour without a leading zero, a colon, two-digit minutes, a narrow no-break space
// (U+202F) and "AM" or "PM".

// The month's abbreviation, the day and the time of day: "Mar 7 3:05 PM".
std::string formatMonthDayTime(DateTime time);

// The month's abbreviation, the day, a comma, the full year and the time of day:
// "Jan 5, 2030 3:07 PM".
std::string formatMonthDayYearTime(DateTime time);

}  // namespace jotwell
