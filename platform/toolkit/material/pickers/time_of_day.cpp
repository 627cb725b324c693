/*
 * Parses typed hours and minutes and maps dial angles to hours and minutes. Both typed paths share
 * `smallNumber` for the digits and then check their own range; both angle paths share `sectorAt`.
 */
#include "platform/toolkit/material/pickers/time_of_day.h"

#include <cmath>
#include <numbers>

namespace jw::ui {
namespace {

// Accepts one or two ASCII digits, so "07" gives 7 and the largest result is 99; a sign, a space,
// an empty string or a third digit gives none.
std::optional<int> smallNumber(std::string_view text) {
  if (text.empty() || text.size() > 2) {
    return std::nullopt;
  }
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    value = value * 10 + (c - '0');
  }
  return value;
}

// Which of `steps` equal sectors of the dial, 0 at the top, an angle falls nearest to.
int sectorAt(double angle, int steps) {
  const double turn = 2 * std::numbers::pi;
  // `fmod` keeps the sign of its first argument, so the turn is added and folded again to bring
  // negative angles into [0, turn): -pi/2 becomes 3pi/2.
  const double folded = std::fmod(std::fmod(angle, turn) + turn, turn);
  // Rounds to the nearest sector, so an angle just short of a full turn rounds up to `steps`, and
  // `% steps` brings that back to 0. With 12 steps, 0.97 turns gives 11.64, which rounds to 12 and
  // ends as 0.
  return static_cast<int>(std::lround(folded / turn * steps)) % steps;
}

}  // namespace

std::optional<TimeOfDay> TimeOfDay::withTypedHour(std::string_view text) const {
  const std::optional<int> value = smallNumber(text);
  // Only 1 to 12 is accepted; `withHourOfPeriod` keeps this time's AM or PM, so "12" in the AM
  // half gives hour 0.
  if (!value || *value < 1 || *value > 12) {
    return std::nullopt;
  }
  return withHourOfPeriod(*value);
}

std::optional<TimeOfDay> TimeOfDay::withTypedMinute(std::string_view text) const {
  const std::optional<int> value = smallNumber(text);
  // The minute may be 0 to 59 and the hour is kept as it is.
  if (!value || *value > 59) {
    return std::nullopt;
  }
  return TimeOfDay{hour, *value};
}

int TimeOfDay::hourOfPeriodAt(double angle) {
  const int sector = sectorAt(angle, 12);
  // Sector 0 is the top of the dial, which reads 12.
  return sector == 0 ? 12 : sector;
}

int TimeOfDay::minuteAt(double angle) {
  return sectorAt(angle, 60);
}

}  // namespace jw::ui
