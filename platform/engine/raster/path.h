#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/raster/geometry.h"

namespace jw::raster {

enum class FillRule : std::uint8_t { nonZero, evenOdd };

enum class PathVerb : std::uint8_t { move, line, quad, cubic, close };

// Points taken by each verb.
constexpr int pointCount(PathVerb verb) {
  switch (verb) {
    case PathVerb::move:
    case PathVerb::line:
      return 1;
    case PathVerb::quad:
      return 2;
    case PathVerb::cubic:
      return 3;
    case PathVerb::close:
      return 0;
  }
  return 0;
}

// A sequence of contours made of lines and quadratic and cubic Bézier curves. A drawing verb
// without a preceding moveTo starts at (0, 0); after close the next contour starts where the
// closed one did.
class Path {
 public:
  Path& moveTo(Point p);
  Path& lineTo(Point p);
  Path& quadTo(Point control, Point end);
  Path& cubicTo(Point control1, Point control2, Point end);
  Path& close();

  Path& addRect(const Rect& r);
  Path& addRoundedRect(const RoundedRect& rr);
  Path& addEllipse(const Rect& bounds);
  Path& addCircle(Point centre, float radius);

  std::span<const PathVerb> verbs() const { return verbs_; }
  std::span<const Point> points() const { return points_; }
  bool isEmpty() const { return verbs_.empty(); }
  // The bounds of all points, control points included (so it contains the curves).
  Rect bounds() const;

  // Rebuilds a path from its parts; false when the counts do not match the verbs.
  static bool fromParts(std::span<const PathVerb> verbs, std::span<const Point> points, Path& out);

  friend bool operator==(const Path&, const Path&) = default;

 private:
  std::vector<PathVerb> verbs_;
  std::vector<Point> points_;
};

}  // namespace jw::raster
