/*
 * Builds paths by appending to two parallel arrays: each verb goes to verbs_ and its points go to
 * points_, as many as pointCount() gives, so a reader walks points_ by the verbs' counts. The
 * shape helpers are chains of these calls, and each closes its contour. fromParts() checks the
 * same verb-to-point rule before it copies.
 */
#include "platform/engine/raster/path.h"

#include <limits>

namespace jw::raster {
namespace {

// Control-point distance of a cubic quarter circle of radius 1.
constexpr float kKappa = 0.5522847498f;

}  // namespace

Path& Path::moveTo(Point p) {
  verbs_.push_back(PathVerb::move);
  points_.push_back(p);
  return *this;
}

Path& Path::lineTo(Point p) {
  verbs_.push_back(PathVerb::line);
  points_.push_back(p);
  return *this;
}

Path& Path::quadTo(Point control, Point end) {
  verbs_.push_back(PathVerb::quad);
  points_.push_back(control);
  points_.push_back(end);
  return *this;
}

Path& Path::cubicTo(Point control1, Point control2, Point end) {
  verbs_.push_back(PathVerb::cubic);
  points_.push_back(control1);
  points_.push_back(control2);
  points_.push_back(end);
  return *this;
}

Path& Path::close() {
  verbs_.push_back(PathVerb::close);
  return *this;
}

Path& Path::addRect(const Rect& r) {
  return moveTo({r.left, r.top})
      .lineTo({r.right, r.top})
      .lineTo({r.right, r.bottom})
      .lineTo({r.left, r.bottom})
      .close();
}

Path& Path::addRoundedRect(const RoundedRect& rr) {
  const Rect& r = rr.rect;
  const CornerRadii c = rr.normalizedRadii();
  // Control points sit kKappa * radius from each arc end toward the corner, that is radius * k
  // short of the corner; radius 10 puts them about 4.48 short of it.
  const float k = 1 - kKappa;
  moveTo({r.left + c.topLeft, r.top});
  lineTo({r.right - c.topRight, r.top});
  // With a zero radius no curve is added, and the next lineTo runs straight on from the corner
  // point.
  if (c.topRight > 0) {
    cubicTo({r.right - c.topRight * k, r.top}, {r.right, r.top + c.topRight * k},
            {r.right, r.top + c.topRight});
  }
  lineTo({r.right, r.bottom - c.bottomRight});
  if (c.bottomRight > 0) {
    cubicTo({r.right, r.bottom - c.bottomRight * k}, {r.right - c.bottomRight * k, r.bottom},
            {r.right - c.bottomRight, r.bottom});
  }
  lineTo({r.left + c.bottomLeft, r.bottom});
  if (c.bottomLeft > 0) {
    cubicTo({r.left + c.bottomLeft * k, r.bottom}, {r.left, r.bottom - c.bottomLeft * k},
            {r.left, r.bottom - c.bottomLeft});
  }
  lineTo({r.left, r.top + c.topLeft});
  if (c.topLeft > 0) {
    cubicTo({r.left, r.top + c.topLeft * k}, {r.left + c.topLeft * k, r.top},
            {r.left + c.topLeft, r.top});
  }
  return close();
}

Path& Path::addEllipse(const Rect& b) {
  const float cx = (b.left + b.right) / 2;
  const float cy = (b.top + b.bottom) / 2;
  // Each of the four quarter arcs puts its control points kKappa of the semi-axis from its ends;
  // e.g. a box 20 wide gives kx = 10 * 0.5523, about 5.52.
  const float kx = b.width() / 2 * kKappa;
  const float ky = b.height() / 2 * kKappa;
  // The contour starts at the rightmost point and goes to the bottom, left, top and back, which is
  // clockwise when y points down.
  moveTo({b.right, cy});
  cubicTo({b.right, cy + ky}, {cx + kx, b.bottom}, {cx, b.bottom});
  cubicTo({cx - kx, b.bottom}, {b.left, cy + ky}, {b.left, cy});
  cubicTo({b.left, cy - ky}, {cx - kx, b.top}, {cx, b.top});
  cubicTo({cx + kx, b.top}, {b.right, cy - ky}, {b.right, cy});
  return close();
}

Path& Path::addCircle(Point centre, float radius) {
  return addEllipse({centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius});
}

Rect Path::bounds() const {
  // An empty path returns a value-initialized Rect rather than the inverted infinite one.
  if (points_.empty()) {
    return {};
  }
  constexpr float inf = std::numeric_limits<float>::infinity();
  // The rectangle starts inverted at infinity, so the first point sets every side.
  Rect b{inf, inf, -inf, -inf};
  for (const Point& p : points_) {
    b.left = std::min(b.left, p.x);
    b.top = std::min(b.top, p.y);
    b.right = std::max(b.right, p.x);
    b.bottom = std::max(b.bottom, p.y);
  }
  return b;
}

bool Path::fromParts(std::span<const PathVerb> verbs, std::span<const Point> points, Path& out) {
  std::size_t needed = 0;
  for (PathVerb v : verbs) {
    // Rejects any value past close, which pointCount() would count as zero points.
    if (v > PathVerb::close) {
      return false;
    }
    needed += static_cast<std::size_t>(pointCount(v));
  }
  // The point count must match exactly; e.g. move, cubic, close need 1 + 3 + 0 = 4 points.
  if (needed != points.size()) {
    return false;
  }
  // out is written only on success, so a false return leaves it as it was.
  out.verbs_.assign(verbs.begin(), verbs.end());
  out.points_.assign(points.begin(), points.end());
  return true;
}

}  // namespace jw::raster
