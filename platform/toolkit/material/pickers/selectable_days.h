#pragma once

#include <array>
#include <chrono>
#include <optional>

namespace jw::ui {

// The days a date picker offers, from a first to a last day, both included, and the month pages
// it shows them on. A value; safe on any thread.
class SelectableDays {
 public:
  // A `last` before `first` offers `first` alone.
  SelectableDays(std::chrono::year_month_day first, std::chrono::year_month_day last);

  bool contains(std::chrono::year_month_day day) const;
  // The day the picker opens on: `initial`, or the nearer end of the range when `initial` lies
  // outside it (or is no real date).
  std::chrono::year_month_day clamp(std::chrono::year_month_day initial) const;

  std::chrono::year_month firstMonth() const { return first_.year() / first_.month(); }
  std::chrono::year_month lastMonth() const { return last_.year() / last_.month(); }

  // One month page: six weeks of seven cells, Sunday first; the cells before the month's first
  // day and after its last are empty.
  static std::array<std::optional<std::chrono::year_month_day>, 42> monthPage(
      std::chrono::year_month month);

 private:
  std::chrono::year_month_day first_;
  std::chrono::year_month_day last_;
};

}  // namespace jw::ui
