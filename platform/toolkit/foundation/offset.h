#pragma once

#include <cmath>

namespace jw::ui {

// A point or a displacement in logical pixels; x grows to the right, y downwards.
struct Offset {
  double x = 0;
  double y = 0;

  constexpr Offset operator+(Offset o) const { return {x + o.x, y + o.y}; }
  constexpr Offset operator-(Offset o) const { return {x - o.x, y - o.y}; }
  constexpr Offset operator-() const { return {-x, -y}; }
  constexpr Offset operator*(double f) const { return {x * f, y * f}; }
  constexpr Offset& operator+=(Offset o) { return *this = *this + o; }
  constexpr Offset& operator-=(Offset o) { return *this = *this - o; }
  double distance() const { return std::hypot(x, y); }

  friend constexpr bool operator==(Offset, Offset) = default;
};

}  // namespace jw::ui
