#pragma once

#include <algorithm>
#include <cmath>

namespace jw::raster {

struct Point {
  float x = 0;
  float y = 0;

  friend constexpr bool operator==(Point, Point) = default;
};

// Float rectangle, edges as left/top/right/bottom. Empty when right <= left or bottom <= top.
struct Rect {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;

  static constexpr Rect fromXYWH(float x, float y, float width, float height) {
    return {x, y, x + width, y + height};
  }
  constexpr float width() const { return right - left; }
  constexpr float height() const { return bottom - top; }
  constexpr bool isEmpty() const { return !(right > left && bottom > top); }
  constexpr Rect inflated(float by) const { return {left - by, top - by, right + by, bottom + by}; }
  constexpr Rect translated(float dx, float dy) const {
    return {left + dx, top + dy, right + dx, bottom + dy};
  }
  constexpr bool intersects(const Rect& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }

  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// Integer pixel rectangle, half-open: [left, right) x [top, bottom).
struct IRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  constexpr int width() const { return right - left; }
  constexpr int height() const { return bottom - top; }
  constexpr bool isEmpty() const { return right <= left || bottom <= top; }
  constexpr IRect intersected(const IRect& o) const {
    return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
            std::min(bottom, o.bottom)};
  }
  constexpr bool contains(int x, int y) const {
    return x >= left && x < right && y >= top && y < bottom;
  }

  friend constexpr bool operator==(const IRect&, const IRect&) = default;
};

// Scale then translate: device = logical * scale + translation. Rotation is never needed by the
// toolkit, and keeping transforms axis-aligned keeps rectangles rectangles.
struct Transform {
  float scaleX = 1;
  float scaleY = 1;
  float translateX = 0;
  float translateY = 0;

  constexpr Point map(Point p) const {
    return {p.x * scaleX + translateX, p.y * scaleY + translateY};
  }
  // The image of `r`, normalised so that left <= right and top <= bottom under negative scales.
  constexpr Rect mapRect(const Rect& r) const {
    const Point a = map({r.left, r.top});
    const Point b = map({r.right, r.bottom});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  }
  // Appends a translation in the current (logical) space.
  constexpr void translate(float dx, float dy) {
    translateX += dx * scaleX;
    translateY += dy * scaleY;
  }
  constexpr void scale(float sx, float sy) {
    scaleX *= sx;
    scaleY *= sy;
  }

  friend constexpr bool operator==(const Transform&, const Transform&) = default;
};

// Circular radius of each corner.
struct CornerRadii {
  float topLeft = 0;
  float topRight = 0;
  float bottomRight = 0;
  float bottomLeft = 0;

  static constexpr CornerRadii all(float r) { return {r, r, r, r}; }

  friend constexpr bool operator==(const CornerRadii&, const CornerRadii&) = default;
};

struct RoundedRect {
  Rect rect;
  CornerRadii radii;

  static constexpr RoundedRect uniform(const Rect& rect, float radius) {
    return {rect, CornerRadii::all(radius)};
  }
  // The radii with negative and non-finite ones as 0, scaled down together when two corners on
  // one side would overlap, so that they just meet.
  CornerRadii normalizedRadii() const {
    auto clean = [](float v) { return std::isfinite(v) && v > 0 ? v : 0.f; };
    CornerRadii r{clean(radii.topLeft), clean(radii.topRight), clean(radii.bottomRight),
                  clean(radii.bottomLeft)};
    const float w = std::max(0.f, rect.width());
    const float h = std::max(0.f, rect.height());
    float f = 1;
    auto limit = [&](float a, float b, float side) {
      if (a + b > side && a + b > 0) {
        f = std::min(f, side / (a + b));
      }
    };
    limit(r.topLeft, r.topRight, w);
    limit(r.bottomLeft, r.bottomRight, w);
    limit(r.topLeft, r.bottomLeft, h);
    limit(r.topRight, r.bottomRight, h);
    if (f < 1) {
      r = {r.topLeft * f, r.topRight * f, r.bottomRight * f, r.bottomLeft * f};
    }
    return r;
  }

  friend constexpr bool operator==(const RoundedRect&, const RoundedRect&) = default;
};

}  // namespace jw::raster
