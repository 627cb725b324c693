/*
 * Stores a rectangle as edge coordinates and derives sizes, tests and combined rectangles from
 * them; nothing reorders the edges, so an inverted rectangle can arise and then counts as empty.
 */
#pragma once

#include <algorithm>

#include "platform/toolkit/foundation/offset.h"
#include "platform/toolkit/foundation/size.h"

namespace jw::ui {

// An axis-aligned rectangle in logical pixels, by its edges. Empty when it has no area.
struct Rect {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;

  static constexpr Rect fromOrigin(Offset origin, Size size) {
    return {origin.x, origin.y, origin.x + size.width, origin.y + size.height};
  }
  static constexpr Rect fromSize(Size size) { return {0, 0, size.width, size.height}; }

  constexpr double width() const { return right - left; }
  constexpr double height() const { return bottom - top; }
  constexpr Size size() const { return {width(), height()}; }
  constexpr Offset topLeft() const { return {left, top}; }
  constexpr Offset centre() const { return {(left + right) / 2, (top + bottom) / 2}; }
  // Written as a negation so that a NaN edge also counts as empty.
  constexpr bool isEmpty() const { return !(right > left && bottom > top); }
  constexpr bool contains(Offset p) const {
    // Half-open: a point on the right or bottom edge lies outside, so two rectangles sharing an
    // edge never both hold it.
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
  }
  constexpr bool overlaps(const Rect& o) const {
    // Strict comparisons: rectangles that only touch do not overlap.
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
  constexpr Rect translated(Offset by) const {
    return {left + by.x, top + by.y, right + by.x, bottom + by.y};
  }
  constexpr Rect inflated(double by) const {
    // A negative amount shrinks the rectangle.
    return {left - by, top - by, right + by, bottom + by};
  }
  constexpr Rect intersected(const Rect& o) const {
    // Disjoint inputs give inverted edges: {0, 0, 10, 10} with {20, 0, 30, 10} gives left 20 and
    // right 10, which isEmpty reports empty.
    return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
            std::min(bottom, o.bottom)};
  }
  // The smallest rectangle holding both; an empty side does not count.
  constexpr Rect united(const Rect& o) const {
    if (isEmpty()) {
      return o;
    }
    if (o.isEmpty()) {
      return *this;
    }
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
            std::max(bottom, o.bottom)};
  }

  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace jw::ui
