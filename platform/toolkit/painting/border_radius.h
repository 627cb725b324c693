#pragma once

namespace jw::ui {

// The circular radius of each corner of a box, in logical pixels.
struct BorderRadius {
  double topLeft = 0;
  double topRight = 0;
  double bottomRight = 0;
  double bottomLeft = 0;

  static constexpr BorderRadius all(double r) { return {r, r, r, r}; }
  static constexpr BorderRadius top(double r) { return {r, r, 0, 0}; }
  static constexpr BorderRadius bottom(double r) { return {0, 0, r, r}; }

  constexpr bool isZero() const {
    return topLeft == 0 && topRight == 0 && bottomRight == 0 && bottomLeft == 0;
  }

  friend constexpr bool operator==(const BorderRadius&, const BorderRadius&) = default;
};

}  // namespace jw::ui
