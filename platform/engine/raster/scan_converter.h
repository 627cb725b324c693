#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/raster/edge_list.h"
#include "platform/engine/raster/geometry.h"
#include "platform/engine/raster/path.h"

namespace jw::raster {

// Receives the coverage of one pixel row: coverage[i] belongs to pixel (x + i, y).
class CoverageSink {
 public:
  virtual ~CoverageSink() = default;
  virtual void coverageRow(int y, int x, int count, const std::uint8_t* coverage) = 0;
};

// Turns an outline into anti-aliased coverage, row by row, inside a clip rectangle.
//
// Each pixel row is sampled on 16 evenly spaced sub-scanlines; on each, the spans inside the
// outline (by the fill rule) are accumulated with exact horizontal extent in 1/256 pixel, so a
// pixel's coverage is its covered area to within 1/16 vertically. Only rows and columns the
// outline touches are visited and reported.
class ScanConverter {
 public:
  void render(std::vector<Edge>& edges, FillRule rule, const IRect& clip, CoverageSink& sink);

 private:
  struct Crossing {
    std::int32_t x;
    int winding;
  };
  void addSpan(std::int32_t x0, std::int32_t x1);

  std::vector<std::int32_t> deltas_;
  std::vector<std::uint8_t> coverage_;
  std::vector<const Edge*> active_;
  std::vector<Crossing> crossings_;
  int touchedMin_ = 0;
  int touchedMax_ = -1;
};

}  // namespace jw::raster
