#pragma once

#include <vector>

#include "platform/engine/raster/flatten.h"
#include "platform/engine/raster/geometry.h"

namespace jw::raster {

// A line of an outline in device space, stored top to bottom.
struct Edge {
  float x0;
  float y0;
  float x1;
  float y1;
  // dx / dy.
  float slope;
  // +1 when the outline runs downwards here, -1 upwards.
  int winding;
};

// The closed outline of a shape in device space, fed polyline by polyline. Every contour is
// closed, whether or not its path said so, as fills require.
class EdgeList : public PolylineSink {
 public:
  void clear();
  void addLine(Point a, Point b);
  void addPath(const Path& path, const Transform& transform);

  const std::vector<Edge>& edges() const { return edges_; }
  std::vector<Edge>& edges() { return edges_; }
  // Bounds of all edges; empty when there are none.
  Rect bounds() const;

  void beginContour(Point start) override;
  void lineTo(Point p) override;
  void endContour(bool closed) override;

 private:
  std::vector<Edge> edges_;
  Point start_;
  Point last_;
};

}  // namespace jw::raster
