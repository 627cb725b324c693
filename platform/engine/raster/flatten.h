#pragma once

#include "platform/engine/raster/geometry.h"
#include "platform/engine/raster/path.h"

namespace jw::raster {

// Receives a path as polylines.
class PolylineSink {
 public:
  virtual ~PolylineSink() = default;
  virtual void beginContour(Point start) = 0;
  virtual void lineTo(Point p) = 0;
  // `closed` is true when the contour ended with close().
  virtual void endContour(bool closed) = 0;
};

// Maps `path` through `transform` and cuts its curves into lines that stay within `tolerance` of
// them (in the mapped space). A path holding a non-finite point produces nothing.
void flattenPath(const Path& path, const Transform& transform, float tolerance, PolylineSink& sink);

}  // namespace jw::raster
