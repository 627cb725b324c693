/*
 * Implements the inclusive day range and the month page layout. Dates are compared as `sys_days`,
 * so comparisons count days instead of comparing fields.
 */
#include "platform/toolkit/material/pickers/selectable_days.h"

namespace jw::ui {

using namespace std::chrono;

// A `last` before `first` is replaced by `first`, so from then on `first_` is never after `last_`.
SelectableDays::SelectableDays(year_month_day first, year_month_day last)
    : first_(first), last_(sys_days(last) < sys_days(first) ? first : last) {}

bool SelectableDays::contains(year_month_day day) const {
  return day.ok() && sys_days(first_) <= sys_days(day) && sys_days(day) <= sys_days(last_);
}

year_month_day SelectableDays::clamp(year_month_day initial) const {
  // A date that is not `ok()`, such as the 31st of April, falls back to the first day.
  if (!initial.ok() || sys_days(initial) < sys_days(first_)) {
    return first_;
  }
  return sys_days(initial) > sys_days(last_) ? last_ : initial;
}

std::array<std::optional<year_month_day>, 42> SelectableDays::monthPage(year_month month) {
  std::array<std::optional<year_month_day>, 42> cells{};
  // Blank cells before day 1: a month starting on a Wednesday gives lead 3, so day 1 lands in cell
  // 3. The largest case is lead 6 plus 31 days, which is 37 cells and fits in 42.
  const unsigned lead = weekday(sys_days(month / 1)).c_encoding();  // Sunday = 0
  // `month / last` names the month's last day, giving its day count: 28 to 31.
  const unsigned days = static_cast<unsigned>((month / last).day());
  for (unsigned d = 1; d <= days; ++d) {
    cells[lead + d - 1] = month / day(d);
  }
  return cells;
}

}  // namespace jw::ui
