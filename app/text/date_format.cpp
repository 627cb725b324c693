/*
 * Turns an instant into local calendar fields once, then builds both the month-day text and the
 * 12-hour time text from those same fields. The C library's local-time conversion is tried first;
 * when it refuses, the fields come from plain day arithmetic in UTC. Both public formatters share
 * monthDay and timeOfDay, so they differ only in the year placed between them.
 */
#include "text/date_format.h"

#include <ctime>

namespace jotwell {
namespace {

struct LocalFields {
  long long year;
  int month;  // 1 to 12
  int day;
  int hour;  // 0 to 23
  int minute;
};

// The civil date of a day count since 1970-01-01 (proleptic Gregorian calendar).
LocalFields civilFromDays(long long days) {
  // Worked check: days 0 gives era 4, dayOfEra 135080, yearOfEra 369, dayOfYear 306 and
  // shiftedMonth 10, so January 1 of 369 + 1600 + 1 = 1970; months are counted from March, which
  // is why January and February add one to the year.
  days += 719468;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long dayOfEra = days - era * 146097;
  const long long yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const long long shiftedMonth = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  return LocalFields{yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day, 0, 0};
}

long long floorDiv(long long value, long long divisor) {
  return value / divisor - (value % divisor < 0 ? 1 : 0);
}

// The local calendar fields; an instant the C library cannot convert (Windows refuses times
// before 1970) is shown in UTC rather than not at all.
LocalFields localFields(DateTime time) {
  // Floors toward minus infinity, so -1 microsecond becomes second -1, not second 0.
  const long long seconds = floorDiv(time.microsecondsSinceEpoch(), 1'000'000);
  const auto cSeconds = static_cast<std::time_t>(seconds);
  std::tm local{};
#ifdef _WIN32
  const bool converted = localtime_s(&local, &cSeconds) == 0;
#else
  const bool converted = localtime_r(&cSeconds, &local) != nullptr;
#endif
  if (converted) {
    return LocalFields{local.tm_year + 1900LL, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                       local.tm_min};
  }
  LocalFields fields = civilFromDays(floorDiv(seconds, 86400));
  // For seconds -1, floorDiv gives day -1 and secondOfDay 86399, which is 23:59.
  const long long secondOfDay = seconds - floorDiv(seconds, 86400) * 86400;
  fields.hour = static_cast<int>(secondOfDay / 3600);
  fields.minute = static_cast<int>(secondOfDay / 60 % 60);
  return fields;
}

constexpr const char* kMonthAbbreviations[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string monthDay(const LocalFields& fields) {
  return std::string(kMonthAbbreviations[fields.month - 1]) + ' ' + std::to_string(fields.day);
}

std::string timeOfDay(const LocalFields& fields) {
  // Hour 0 shows as 12 AM and hour 13 as 1 PM.
  const int hour12 = fields.hour % 12 == 0 ? 12 : fields.hour % 12;
  std::string text = std::to_string(hour12) + ':';
  // The two digits are written by hand, so minute 5 becomes "05".
  text += static_cast<char>('0' + fields.minute / 10);
  text += static_cast<char>('0' + fields.minute % 10);
  text += "\u202F";
  text += fields.hour < 12 ? "AM" : "PM";
  return text;
}

}  // namespace

std::string formatMonthDayTime(DateTime time) {
  const LocalFields fields = localFields(time);
  return monthDay(fields) + ' ' + timeOfDay(fields);
}

std::string formatMonthDayYearTime(DateTime time) {
  const LocalFields fields = localFields(time);
  return monthDay(fields) + ", " + std::to_string(fields.year) + ' ' + timeOfDay(fields);
}

}  // namespace jotwell
