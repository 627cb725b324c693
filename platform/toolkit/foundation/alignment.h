#pragma once

#include "platform/toolkit/foundation/offset.h"
#include "platform/toolkit/foundation/size.h"

namespace jw::ui {

// A point within a box: x and y from -1 (left, top) through 0 (centre) to 1 (right, bottom).
struct Alignment {
  double x = 0;
  double y = 0;

  static constexpr Alignment topLeft() { return {-1, -1}; }
  static constexpr Alignment topCenter() { return {0, -1}; }
  static constexpr Alignment topRight() { return {1, -1}; }
  static constexpr Alignment centerLeft() { return {-1, 0}; }
  static constexpr Alignment center() { return {0, 0}; }
  static constexpr Alignment centerRight() { return {1, 0}; }
  static constexpr Alignment bottomLeft() { return {-1, 1}; }
  static constexpr Alignment bottomCenter() { return {0, 1}; }
  static constexpr Alignment bottomRight() { return {1, 1}; }

  // Where a box of `inner` size goes within one of `outer` size.
  constexpr Offset place(Size inner, Size outer) const {
    return {(outer.width - inner.width) * (x + 1) / 2, (outer.height - inner.height) * (y + 1) / 2};
  }

  friend constexpr bool operator==(Alignment, Alignment) = default;
};

}  // namespace jw::ui
