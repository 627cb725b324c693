#include "platform/engine/raster/edge_list.h"

#include <cmath>
#include <limits>
#include <utility>

namespace jw::raster {
namespace {

// Curves stay within 1/20 pixel of their lines: the lines are chords, so a coarser tolerance
// visibly thins curved shapes.
constexpr float kTolerance = 0.05f;

}  // namespace

void EdgeList::clear() {
  edges_.clear();
}

void EdgeList::addLine(Point a, Point b) {
  // Lines that overflowed to infinity on the way to device space are dropped, as are horizontal
  // ones, which cross no sub-scanline.
  if (a.y == b.y || !std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) ||
      !std::isfinite(b.y)) {
    return;
  }
  const int winding = a.y < b.y ? 1 : -1;
  if (winding < 0) {
    std::swap(a, b);
  }
  float slope = (b.x - a.x) / (b.y - a.y);
  if (!std::isfinite(slope)) {
    // A nearly horizontal edge thinner than any sample row.
    slope = 0;
  }
  edges_.push_back({a.x, a.y, b.x, b.y, slope, winding});
}

void EdgeList::addPath(const Path& path, const Transform& transform) {
  flattenPath(path, transform, kTolerance, *this);
}

Rect EdgeList::bounds() const {
  if (edges_.empty()) {
    return {};
  }
  constexpr float inf = std::numeric_limits<float>::infinity();
  Rect b{inf, inf, -inf, -inf};
  for (const Edge& e : edges_) {
    b.left = std::min({b.left, e.x0, e.x1});
    b.right = std::max({b.right, e.x0, e.x1});
    b.top = std::min(b.top, e.y0);
    b.bottom = std::max(b.bottom, e.y1);
  }
  return b;
}

void EdgeList::beginContour(Point start) {
  start_ = start;
  last_ = start;
}

void EdgeList::lineTo(Point p) {
  addLine(last_, p);
  last_ = p;
}

void EdgeList::endContour(bool) {
  addLine(last_, start_);
}

}  // namespace jw::raster
