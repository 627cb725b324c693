#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace jw::ui {

// A time of day to the minute, as the time picker edits it: on a 12-hour dial with AM and PM,
// or typed in. A value; safe on any thread.
struct TimeOfDay {
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59

  // 1..12 on the 12-hour clock; midnight and noon are 12.
  int hourOfPeriod() const { return hour % 12 == 0 ? 12 : hour % 12; }
  bool isPm() const { return hour >= 12; }
  TimeOfDay withPeriod(bool pm) const { return {hour % 12 + (pm ? 12 : 0), minute}; }
  // `hourOfPeriod` (1..12) in this time's half of the day.
  TimeOfDay withHourOfPeriod(int hourOfPeriod) const {
    return {hourOfPeriod % 12 + (isPm() ? 12 : 0), minute};
  }

  // Typed entry of the hour (1..12, in this time's half of the day) or of the minute (0..59):
  // digits only, one or two of them; empty when the text is no such number.
  std::optional<TimeOfDay> withTypedHour(std::string_view text) const;
  std::optional<TimeOfDay> withTypedMinute(std::string_view text) const;

  // The hour on the dial, 12 at the top, for an angle clockwise from the top in radians; and
  // the minute (0..59) likewise, rounded to the nearest.
  static int hourOfPeriodAt(double angle);
  static int minuteAt(double angle);

  friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};

}  // namespace jw::ui
