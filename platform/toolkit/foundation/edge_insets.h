/*
 * Describes insets as four side widths and converts between outer and inner sizes and rectangles
 * by subtracting or adding the sums of opposite sides.
 */
#pragma once

#include <algorithm>

#include "platform/toolkit/foundation/offset.h"
#include "platform/toolkit/foundation/rect.h"
#include "platform/toolkit/foundation/size.h"

namespace jw::ui {

// Space on each side of a box, in logical pixels: `EdgeInsets::all(12)`,
// `EdgeInsets::symmetric(16, 8)`, or `EdgeInsets{.left = 8, .right = 4}`.
struct EdgeInsets {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;

  static constexpr EdgeInsets all(double v) { return {v, v, v, v}; }
  static constexpr EdgeInsets symmetric(double horizontal, double vertical) {
    return {horizontal, vertical, horizontal, vertical};
  }

  constexpr double horizontal() const { return left + right; }
  constexpr double vertical() const { return top + bottom; }
  constexpr Offset topLeft() const { return {left, top}; }
  // `size` less the insets, never below zero.
  constexpr Size deflate(Size size) const {
    // Example: all(12) on {20, 50} gives {0, 26}, since the width 20 - 24 clamps to zero.
    return {std::max(0.0, size.width - horizontal()), std::max(0.0, size.height - vertical())};
  }
  constexpr Size inflate(Size size) const {
    // Undoes deflate only when deflate did not clamp.
    return {size.width + horizontal(), size.height + vertical()};
  }
  // Not clamped: insets wider than r leave right below left, a Rect that isEmpty reports empty.
  constexpr Rect deflate(const Rect& r) const {
    return {r.left + left, r.top + top, r.right - right, r.bottom - bottom};
  }

  friend constexpr bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

}  // namespace jw::ui
