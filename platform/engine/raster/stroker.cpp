/*
 * Turns a path into an outline that, filled with the non-zero rule, covers its stroke. flattenPath
 * cuts the path into polylines, which PolylineCollector gathers. OutlineBuilder then emits each
 * stroke as separate closed pieces: a rectangle per segment, a wedge or circle per join, and
 * circles or lengthened end segments for caps. polygon() winds every piece the same way, so where
 * pieces overlap their coverage adds up instead of cancelling.
 */
#include "platform/engine/raster/stroker.h"

#include <cmath>
#include <vector>

#include "platform/engine/raster/flatten.h"

namespace jw::raster {
namespace {

struct Polyline {
  std::vector<Point> points;
  bool closed = false;
};

class PolylineCollector : public PolylineSink {
 public:
  std::vector<Polyline> lines;

  void beginContour(Point start) override {
    lines.emplace_back();
    lines.back().points.push_back(start);
  }
  void lineTo(Point p) override {
    const Point& last = lines.back().points.back();
    // Dropping repeated points keeps zero-length segments out of unit(), which divides by the
    // length.
    if (p.x != last.x || p.y != last.y) {
      lines.back().points.push_back(p);
    }
  }
  void endContour(bool closed) override {
    Polyline& line = lines.back();
    // A closed contour that ends back on its first point loses the duplicate, so the closing
    // segment is not zero length.
    if (closed && line.points.size() > 2 && line.points.front() == line.points.back()) {
      line.points.pop_back();
    }
    // A contour counts as closed only with three or more points; fewer are stroked as an open line
    // with caps.
    line.closed = closed && line.points.size() > 2;
  }
};

Point add(Point a, Point b) {
  return {a.x + b.x, a.y + b.y};
}
Point sub(Point a, Point b) {
  return {a.x - b.x, a.y - b.y};
}
Point mul(Point a, float s) {
  return {a.x * s, a.y * s};
}
float cross(Point a, Point b) {
  return a.x * b.y - a.y * b.x;
}
float dot(Point a, Point b) {
  return a.x * b.x + a.y * b.y;
}

Point unit(Point v) {
  const float len = std::sqrt(dot(v, v));
  return {v.x / len, v.y / len};
}

// Left-hand normal of a unit direction.
Point normal(Point d) {
  return {-d.y, d.x};
}

class OutlineBuilder {
 public:
  OutlineBuilder(const StrokeStyle& style, Path& out)
      : style_(style), half_(style.width / 2), out_(out) {}

  void stroke(const Polyline& line) {
    const auto& p = line.points;
    if (p.size() == 1) {
      drawDot(p[0]);
      return;
    }
    // A closed line has one more segment, from its last point back to the first.
    const std::size_t segments = line.closed ? p.size() : p.size() - 1;
    for (std::size_t i = 0; i < segments; ++i) {
      Point a = p[i];
      Point b = p[(i + 1) % p.size()];
      const Point d = unit(sub(b, a));
      // Square caps lengthen the first and last segments by half the width. Example: width 4 turns
      // a lone segment from (0,0) to (10,0) into one from (-2,0) to (12,0).
      if (!line.closed && style_.cap == StrokeCap::square) {
        if (i == 0) {
          a = sub(a, mul(d, half_));
        }
        if (i + 1 == segments) {
          b = add(b, mul(d, half_));
        }
      }
      const Point n = mul(normal(d), half_);
      // A rectangle of the full width centred on the segment.
      polygon({add(a, n), add(b, n), sub(b, n), sub(a, n)});
    }
    // Open lines have joins only at interior points; closed lines have a join at every point, the
    // first one included.
    const std::size_t firstJoin = line.closed ? 0 : 1;
    const std::size_t lastJoin = line.closed ? p.size() : p.size() - 1;
    for (std::size_t i = firstJoin; i < lastJoin; ++i) {
      const Point prev = p[(i + p.size() - 1) % p.size()];
      join(p[i], unit(sub(p[i], prev)), unit(sub(p[(i + 1) % p.size()], p[i])));
    }
    if (!line.closed && style_.cap == StrokeCap::round) {
      // A whole circle at each end; only the half outside the segment's rectangle adds coverage.
      out_.addCircle(p.front(), half_);
      out_.addCircle(p.back(), half_);
    }
  }

 private:
  // A contour of no length: only round and square caps show it.
  void drawDot(Point c) {
    if (style_.cap == StrokeCap::round) {
      out_.addCircle(c, half_);
    } else if (style_.cap == StrokeCap::square) {
      out_.addRect({c.x - half_, c.y - half_, c.x + half_, c.y + half_});
    }
  }

  void join(Point v, Point d1, Point d2) {
    const float turn = cross(d1, d2);
    // A straight continuation needs no join, but an exact U-turn (dot < 0) still gets one.
    if (std::abs(turn) < 1e-6f && dot(d1, d2) > 0) {
      return;
    }
    if (style_.join == StrokeJoin::round) {
      out_.addCircle(v, half_);
      return;
    }
    // The outer side of the corner is opposite to the turn.
    const float side = turn > 0 ? -1.f : 1.f;
    const Point n1 = mul(normal(d1), side);
    const Point n2 = mul(normal(d2), side);
    // a and b are the outer corners of the two segment rectangles at v; the triangle v, a, b fills
    // the bevel gap between them.
    const Point a = add(v, mul(n1, half_));
    const Point b = add(v, mul(n2, half_));
    if (style_.join == StrokeJoin::miter) {
      // c = 1 + cos(turn angle), and m = (n1 + n2) / c is the miter tip's offset in half-widths.
      // Its length is 1 / cos(angle / 2); a 90° turn gives √2 ≈ 1.41.
      const float c = 1 + dot(d1, d2);
      // Near a U-turn c goes to 0 and the tip goes to infinity, so the join falls back to a bevel.
      if (c > 1e-6f) {
        const Point m = mul(add(n1, n2), 1 / c);
        if (std::sqrt(dot(m, m)) <= style_.miterLimit) {
          polygon({v, a, add(v, mul(m, half_)), b});
          return;
        }
      }
    }
    // Bevel: used for the bevel style and for miters that are too long or too sharp.
    polygon({v, a, b});
  }

  void polygon(std::initializer_list<Point> points) {
    const Point* p = points.begin();
    const std::size_t n = points.size();
    // Twice the signed area (the shoelace sum); a piece with zero area is dropped.
    float area = 0;
    for (std::size_t i = 0; i < n; ++i) {
      area += cross(p[i], p[(i + 1) % n]);
    }
    if (area == 0) {
      return;
    }
    // Same winding as Path::addCircle, so overlapping pieces add up instead of cancelling.
    if (area > 0) {
      out_.moveTo(p[0]);
      for (std::size_t i = 1; i < n; ++i) {
        out_.lineTo(p[i]);
      }
    } else {
      out_.moveTo(p[n - 1]);
      for (std::size_t i = n - 1; i-- > 0;) {
        out_.lineTo(p[i]);
      }
    }
    out_.close();
  }

  const StrokeStyle& style_;
  float half_;
  Path& out_;
};

}  // namespace

Path strokeOutline(const Path& path, const StrokeStyle& style, float tolerance) {
  Path out;
  // Zero, negative, NaN or infinite widths give an empty outline; !(width > 0) also catches NaN.
  if (!(style.width > 0) || !std::isfinite(style.width)) {
    return out;
  }
  PolylineCollector collector;
  // Flattening under the identity transform keeps the tolerance in path units.
  flattenPath(path, Transform{}, tolerance, collector);
  OutlineBuilder builder(style, out);
  for (const Polyline& line : collector.lines) {
    builder.stroke(line);
  }
  return out;
}

}  // namespace jw::raster
