/*
 * Feeds a path to a PolylineSink as polylines. Each point is mapped through the transform; lines
 * pass straight through, and quadratic and cubic curves are cut into evenly spaced chords whose
 * count comes from the curve's second difference. A contour opens only at its first drawing verb,
 * so a lone move emits nothing. A move or close ends the open contour, and one still open at the
 * end is ended unclosed.
 */
#include "platform/engine/raster/flatten.h"

#include <algorithm>
#include <cmath>

namespace jw::raster {
namespace {

// Enough for any curve on screen; bounds the work for absurd coordinates.
constexpr int kMaxSegments = 256;

float length(Point v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

Point sub(Point a, Point b) {
  return {a.x - b.x, a.y - b.y};
}

int segmentsFor(float secondDifference, float tolerance) {
  // A uniform subdivision into n parts stays within |second difference| / (8 n^2) of the curve.
  const float n = std::ceil(std::sqrt(secondDifference / (8 * tolerance)));
  // A NaN count also fails this test and yields a single chord.
  if (!(n > 1)) {
    return 1;
  }
  return n > kMaxSegments ? kMaxSegments : static_cast<int>(n);
}

bool allFinite(const Path& path) {
  return std::all_of(path.points().begin(), path.points().end(),
                     [](Point p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

}  // namespace

void flattenPath(const Path& path, const Transform& transform, float tolerance,
                 PolylineSink& sink) {
  if (!allFinite(path) || !(tolerance > 0)) {
    return;
  }
  const auto points = path.points();
  std::size_t next = 0;
  bool open = false;
  // Before any move the pen sits at the logical origin, mapped.
  Point start{transform.translateX, transform.translateY};
  Point current = start;
  auto ensureOpen = [&] {
    if (!open) {
      sink.beginContour(current);
      start = current;
      open = true;
    }
  };
  for (PathVerb verb : path.verbs()) {
    switch (verb) {
      case PathVerb::move: {
        // Ends the open contour unclosed so the next subpath does not join it.
        if (open) {
          sink.endContour(false);
          open = false;
        }
        current = transform.map(points[next++]);
        break;
      }
      case PathVerb::line: {
        ensureOpen();
        current = transform.map(points[next++]);
        sink.lineTo(current);
        break;
      }
      case PathVerb::quad: {
        ensureOpen();
        const Point p0 = current;
        const Point p1 = transform.map(points[next]);
        const Point p2 = transform.map(points[next + 1]);
        next += 2;
        const Point dd{p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y};
        // A quadratic's second derivative is constant: 2 (p0 - 2 p1 + p2).
        const int n = segmentsFor(2 * length(dd), tolerance);
        // Only interior points are computed; the endpoint is emitted exactly afterwards, so the
        // next verb starts from it.
        for (int i = 1; i < n; ++i) {
          const float t = static_cast<float>(i) / n;
          const float u = 1 - t;
          sink.lineTo({u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x,
                       u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y});
        }
        sink.lineTo(p2);
        current = p2;
        break;
      }
      case PathVerb::cubic: {
        ensureOpen();
        const Point p0 = current;
        const Point p1 = transform.map(points[next]);
        const Point p2 = transform.map(points[next + 1]);
        const Point p3 = transform.map(points[next + 2]);
        next += 3;
        const Point d1 = sub(sub(p2, p1), sub(p1, p0));
        const Point d2 = sub(sub(p3, p2), sub(p2, p1));
        // The cubic's second derivative is linear in t, running from 6 d1 to 6 d2, so its largest
        // magnitude is at an end.
        const int n = segmentsFor(6 * std::max(length(d1), length(d2)), tolerance);
        for (int i = 1; i < n; ++i) {
          const float t = static_cast<float>(i) / n;
          const float u = 1 - t;
          const float a = u * u * u;
          const float b = 3 * u * u * t;
          const float c = 3 * u * t * t;
          const float d = t * t * t;
          sink.lineTo({a * p0.x + b * p1.x + c * p2.x + d * p3.x,
                       a * p0.y + b * p1.y + c * p2.y + d * p3.y});
        }
        sink.lineTo(p3);
        current = p3;
        break;
      }
      case PathVerb::close: {
        if (open) {
          sink.endContour(true);
          open = false;
        }
        // The pen returns to the contour's start, where the next verb continues.
        current = start;
        break;
      }
    }
  }
  if (open) {
    sink.endContour(false);
  }
}

}  // namespace jw::raster
