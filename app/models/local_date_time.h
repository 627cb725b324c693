#pragma once

#include "models/date_time.h"

namespace jotwell {

// The calendar and clock fields of an instant in the local time zone, to the minute.
struct LocalDateTime {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;
  int hour = 0;  // 0 to 23
  int minute = 0;

  // The fields of `time` in the local time zone.
  static LocalDateTime of(DateTime time);
  // The instant these local fields name, with zero seconds; a clock time that the local zone
  // skips (a daylight-saving gap) is read as the zone's C library reads it.
  DateTime toDateTime() const;

  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

}  // namespace jotwell
