/*
 * Keeps a list's row extents in two Fenwick trees, one summing measured extents and one counting
 * measured rows, so a row's offset is the measured sum before it plus the estimate for each
 * unmeasured row before it; indexAt binary-searches these offsets.
 */
#include "platform/toolkit/rendering/extent_index.h"

#include <cmath>

namespace jw::ui {

void ExtentIndex::reset(std::size_t count, double estimate) {
  estimate_ = estimate;
  // NaN marks a row as not measured; the trees are one-based, hence count + 1 slots.
  measured_.assign(count, NAN);
  sums_.assign(count + 1, 0);
  counts_.assign(count + 1, 0);
}

void ExtentIndex::add(std::size_t index, double extent, int counted) {
  // i & (~i + 1) is the lowest set bit of i; adding it climbs to each tree node whose range covers
  // position index + 1.
  for (std::size_t i = index + 1; i < sums_.size(); i += i & (~i + 1)) {
    sums_[i] += extent;
    counts_[i] += counted;
  }
}

void ExtentIndex::set(std::size_t index, double extent) {
  if (index >= measured_.size()) {
    return;
  }
  const double old = measured_[index];
  if (old == extent) {
    return;
  }
  // A first measurement adds the extent and counts the row; a later one adds only the difference,
  // the row being counted already.
  if (std::isnan(old)) {
    add(index, extent, 1);
  } else {
    add(index, extent - old, 0);
  }
  measured_[index] = extent;
}

double ExtentIndex::offsetOf(std::size_t index) const {
  if (index > measured_.size()) {
    index = measured_.size();
  }
  double sum = 0;
  int counted = 0;
  for (std::size_t i = index; i > 0; i -= i & (~i + 1)) {
    sum += sums_[i];
    counted += counts_[i];
  }
  // Example: estimate 48, index 3, only row 1 measured at 30: sum 30, counted 1, offset 30 + 2 ×
  // 48 = 126.
  return sum + static_cast<double>(static_cast<long>(index) - counted) * estimate_;
}

std::size_t ExtentIndex::indexAt(double offset) const {
  if (measured_.empty()) {
    return 0;
  }
  std::size_t low = 0;
  std::size_t high = measured_.size() - 1;
  while (low < high) {
    // mid rounds up so that low = mid always moves forward; the search ends on the last row
    // starting at or before offset, or row 0 when none after it does.
    const std::size_t mid = (low + high + 1) / 2;
    if (offsetOf(mid) <= offset) {
      low = mid;
    } else {
      high = mid - 1;
    }
  }
  return low;
}

}  // namespace jw::ui
