/*
 * Checks, shrinks, clamps and prints the size limits a parent gives a child; each operation is
 * const and returns new constraints, leaving these untouched.
 */
#include "platform/toolkit/rendering/box_constraints.h"

#include <cmath>
#include <sstream>

namespace jw::ui {

bool BoxConstraints::isValid() const {
  // Minimums must be finite and non-negative, while maximums may be infinite, so beyond the max ≥
  // min checks only NaN is ruled out for them.
  auto okMin = [](double v) { return std::isfinite(v) && v >= 0; };
  return okMin(minWidth) && okMin(minHeight) && !std::isnan(maxWidth) && !std::isnan(maxHeight) &&
         maxWidth >= minWidth && maxHeight >= minHeight;
}

BoxConstraints BoxConstraints::deflate(const EdgeInsets& e) const {
  const double h = e.horizontal();
  const double v = e.vertical();
  // Each min drops by the insets but not below zero, and each max is kept at least the new min:
  // width 10..50 less 30 horizontal gives 0..20, less 60 gives 0..0.
  const double w0 = std::max(0.0, minWidth - h);
  const double h0 = std::max(0.0, minHeight - v);
  return {w0, std::max(w0, maxWidth - h), h0, std::max(h0, maxHeight - v)};
}

BoxConstraints BoxConstraints::enforce(const BoxConstraints& o) const {
  // All four values are clamped into outer's range for their side, so the result lies within outer
  // even when the ranges do not overlap: 0..50 enforced by 100..200 gives 100..100.
  return {std::clamp(minWidth, o.minWidth, o.maxWidth),
          std::clamp(maxWidth, o.minWidth, o.maxWidth),
          std::clamp(minHeight, o.minHeight, o.maxHeight),
          std::clamp(maxHeight, o.minHeight, o.maxHeight)};
}

std::string BoxConstraints::describe() const {
  std::ostringstream out;
  auto side = [&out](double lo, double hi) {
    // A tight side prints as one number, e.g. "width 100, height 0..50".
    if (lo == hi) {
      out << lo;
    } else {
      out << lo << ".." << hi;
    }
  };
  out << "width ";
  side(minWidth, maxWidth);
  out << ", height ";
  side(minHeight, maxHeight);
  return out.str();
}

}  // namespace jw::ui
