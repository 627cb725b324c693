#pragma once

#include <cmath>
#include <limits>

#include "platform/toolkit/foundation/offset.h"

namespace jw::ui {

inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A width and a height in logical pixels.
struct Size {
  double width = 0;
  double height = 0;

  static constexpr Size square(double side) { return {side, side}; }
  constexpr bool isEmpty() const { return !(width > 0 && height > 0); }
  bool isFinite() const { return std::isfinite(width) && std::isfinite(height); }
  // Whether `point`, relative to the top-left corner, lies inside.
  constexpr bool contains(Offset point) const {
    return point.x >= 0 && point.y >= 0 && point.x < width && point.y < height;
  }

  friend constexpr bool operator==(Size, Size) = default;
};

}  // namespace jw::ui
