#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/raster/edge_list.h"
#include "platform/engine/raster/geometry.h"
#include "platform/engine/raster/path.h"

namespace jw::raster {

// Receives coverage, one stretch of a pixel row at a time.
class CoverageSink {
 public:
  virtual ~CoverageSink() = default;
  // coverage[i] belongs to pixel (x + i, y).
  virtual void coverageSpan(int y, int x, int count, const std::uint8_t* coverage) = 0;
  // Pixels (x, y) to (x + count - 1, y) all have `coverage`: the inside of a shape.
  virtual void solidSpan(int y, int x, int count, std::uint8_t coverage) = 0;
};

// Turns an outline into anti-aliased coverage, row by row, inside a clip rectangle.
//
// Each pixel row is sampled on 16 evenly spaced sub-scanlines; on each, the spans inside the
// outline (by the fill rule) are accumulated with exact horizontal extent in 1/256 pixel, so a
// pixel's coverage is its covered area to within 1/16 vertically. Per row only the pixels where
// an edge passes are visited; what lies between them is reported as solid spans. The work per
// sub-scanline grows linearly with the edges crossing it, however many there are, and each edge
// costs a constant on entering and leaving: none is looked at before the sample it starts on.
class ScanConverter {
 public:
  void render(const std::vector<Edge>& edges, FillRule rule, const IRect& clip, CoverageSink& sink);

 private:
  // An edge crossing the sub-scanlines being sampled, where it crosses the latest one.
  struct ActiveEdge {
    float x0;
    float y0;
    float y1;
    float slope;
    std::int32_t x;
    int winding;
  };
  // Adds the span [x0, x1) (in 1/256 pixel) of `weight` sub-scanlines.
  void addSpan(std::int32_t x0, std::int32_t x1, int weight);
  void touch(std::uint32_t cell);
  // Lists the edges by the first sub-scanline each is sampled on (counted from the first of row
  // `rowBegin`) in entering_ and sampleStarts_; edges no sample of the rows meets are left out.
  void bucketBySample(const std::vector<Edge>& edges, int rowBegin, int rowEnd);
  // Brings active_ to sub-scanline `sy`: ended edges out, the others' crossings updated and in
  // order, the edges entering on sample `key` merged in.
  void advanceTo(float sy, std::size_t key, float left, float maxX);
  void accumulate(FillRule rule, int weight);
  // In 1/256 pixel from `left`, within [0, maxX].
  static std::int32_t crossingAt(const ActiveEdge& e, float sy, float left, float maxX);
  // Put active_ back in order by crossing, each within [0, maxX].
  void insertionSortByX(std::int32_t maxX);
  void radixSortByX(std::int32_t maxX);
  void finishRow(int y, int left, int width, CoverageSink& sink);
  void replayRow(int y, CoverageSink& sink) const;

  // What finishRow() handed out for the last row, kept while every active edge was vertical and
  // spanned the whole row: the rows after it with the same edges get the same spans.
  class RowRecorder;
  struct RecordedSpan {
    int x;
    int count;
    int coverageStart;  // into recordedCoverage_, or -1 for a solid span of `solid`
    std::uint8_t solid;
  };

  // Coverage of pixel i is the sum of deltas_[0..i]; only the cells whose bits are set in
  // touched_, all within [firstTouched_, lastTouched_], are non-zero.
  std::vector<std::int32_t> deltas_;
  std::vector<std::uint64_t> touched_;
  int firstTouched_ = 0;
  int lastTouched_ = -1;
  std::vector<std::uint8_t> coverage_;
  // Sorted by x: from one sub-scanline to the next the order rarely changes.
  std::vector<ActiveEdge> active_;
  std::vector<ActiveEdge> sorted_;
  // The edges by the sub-scanline they enter on: those of sample k (counted from the first
  // row's first) are entering_[sampleStarts_[k], sampleStarts_[k + 1]).
  std::vector<const Edge*> entering_;
  std::vector<std::uint32_t> sampleStarts_;
  std::vector<std::uint32_t> entrySamples_;
  std::vector<ActiveEdge> incoming_;
  std::vector<ActiveEdge> merged_;
  std::vector<RecordedSpan> recordedSpans_;
  std::vector<std::uint8_t> recordedCoverage_;
};

}  // namespace jw::raster
