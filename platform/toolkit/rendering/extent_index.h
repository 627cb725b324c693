#pragma once

#include <cstddef>
#include <vector>

namespace jw::ui {

// The extents of a list's rows, measured or estimated, with the offset of any row and the row
// at any offset in logarithmic time, so that a long list costs what its visible rows cost.
// Rows not measured yet count as the estimate.
class ExtentIndex {
 public:
  // `count` rows, none measured.
  void reset(std::size_t count, double estimate);
  std::size_t count() const { return measured_.size(); }
  double estimate() const { return estimate_; }
  // What rows not measured yet count as.
  void setEstimate(double estimate) { estimate_ = estimate; }
  // Records row `index`'s measured extent.
  void set(std::size_t index, double extent);
  // Where row `index` starts; offsetOf(count()) is the whole extent.
  double offsetOf(std::size_t index) const;
  // The row that holds `offset` (the last row for offsets past the end).
  std::size_t indexAt(double offset) const;

 private:
  // Fenwick trees over the measured extents and over which rows are measured.
  void add(std::size_t index, double extent, int counted);
  double estimate_ = 48;
  std::vector<double> measured_;
  std::vector<double> sums_;
  std::vector<int> counts_;
};

}  // namespace jw::ui
