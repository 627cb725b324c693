#include "platform/engine/raster/scan_converter.h"

#include <algorithm>
#include <cmath>

namespace jw::raster {
namespace {

constexpr int kSubScanlines = 16;
constexpr int kSubpixel = 256;
// Full coverage of one pixel in accumulated units.
constexpr int kFull = kSubScanlines * kSubpixel;

bool inside(int winding, FillRule rule) {
  return rule == FillRule::nonZero ? winding != 0 : (winding & 1) != 0;
}

}  // namespace

class ScanConverter::RowRecorder : public CoverageSink {
 public:
  RowRecorder(ScanConverter& converter, CoverageSink& sink) : converter_(converter), sink_(sink) {
    converter_.recordedSpans_.clear();
    converter_.recordedCoverage_.clear();
  }
  void coverageSpan(int y, int x, int count, const std::uint8_t* coverage) override {
    converter_.recordedSpans_.push_back(
        {x, count, static_cast<int>(converter_.recordedCoverage_.size()), 0});
    converter_.recordedCoverage_.insert(converter_.recordedCoverage_.end(), coverage,
                                        coverage + count);
    sink_.coverageSpan(y, x, count, coverage);
  }
  void solidSpan(int y, int x, int count, std::uint8_t coverage) override {
    converter_.recordedSpans_.push_back({x, count, -1, coverage});
    sink_.solidSpan(y, x, count, coverage);
  }

 private:
  ScanConverter& converter_;
  CoverageSink& sink_;
};

void ScanConverter::replayRow(int y, CoverageSink& sink) const {
  for (const RecordedSpan& span : recordedSpans_) {
    if (span.coverageStart < 0) {
      sink.solidSpan(y, span.x, span.count, span.solid);
    } else {
      sink.coverageSpan(y, span.x, span.count,
                        recordedCoverage_.data() + static_cast<std::size_t>(span.coverageStart));
    }
  }
}

void ScanConverter::touch(int cell) {
  if (touched_[cell] == 0) {
    touched_[cell] = 1;
    cells_.push_back(cell);
  }
}

void ScanConverter::addSpan(std::int32_t x0, std::int32_t x1, int weight) {
  if (x1 <= x0) {
    return;
  }
  const int k0 = x0 / kSubpixel;
  const int f0 = x0 % kSubpixel;
  const int k1 = x1 / kSubpixel;
  const int f1 = x1 % kSubpixel;
  deltas_[k0] += (kSubpixel - f0) * weight;
  deltas_[k0 + 1] += f0 * weight;
  deltas_[k1] -= (kSubpixel - f1) * weight;
  deltas_[k1 + 1] -= f1 * weight;
  touch(k0);
  touch(k0 + 1);
  touch(k1);
  touch(k1 + 1);
}

void ScanConverter::finishRow(int y, int left, int width, CoverageSink& sink) {
  // Runs this long of one value go out as solid spans, shorter ones with their neighbours.
  constexpr int kSolidRun = 8;
  std::sort(cells_.begin(), cells_.end());
  std::int32_t sum = 0;
  int pendingStart = 0;
  int pendingCount = 0;
  auto flush = [&] {
    if (pendingCount > 0) {
      sink.coverageSpan(y, left + pendingStart, pendingCount, coverage_.data());
      pendingCount = 0;
    }
  };
  for (std::size_t j = 0; j < cells_.size(); ++j) {
    const int cell = cells_[j];
    sum += deltas_[cell];
    deltas_[cell] = 0;
    touched_[cell] = 0;
    if (cell >= width) {
      continue;
    }
    const int next = j + 1 < cells_.size() ? std::min(cells_[j + 1], width) : width;
    const int length = next - cell;
    const auto value = static_cast<std::uint8_t>((sum * 255 + kFull / 2) / kFull);
    if (value != 0 && length < kSolidRun) {
      if (pendingCount > 0 && pendingStart + pendingCount != cell) {
        flush();
      }
      if (pendingCount == 0) {
        pendingStart = cell;
      }
      std::fill_n(coverage_.begin() + pendingCount, length, value);
      pendingCount += length;
      continue;
    }
    flush();
    if (value != 0) {
      sink.solidSpan(y, left + cell, length, value);
    }
  }
  flush();
  cells_.clear();
}

void ScanConverter::render(std::vector<Edge>& edges, FillRule rule, const IRect& clip,
                           CoverageSink& sink) {
  if (edges.empty() || clip.isEmpty()) {
    return;
  }
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
  float top = edges.front().y0;
  float bottom = top;
  for (const Edge& e : edges) {
    bottom = std::max(bottom, e.y1);
  }
  const int width = clip.width();
  const int rowBegin = std::max(clip.top, static_cast<int>(std::floor(std::max(top, -1e7f))));
  const int rowEnd = std::min(clip.bottom, static_cast<int>(std::ceil(std::min(bottom, 1e7f))));
  if (rowBegin >= rowEnd) {
    return;
  }
  deltas_.assign(static_cast<std::size_t>(width) + 2, 0);
  touched_.assign(static_cast<std::size_t>(width) + 2, 0);
  cells_.clear();
  coverage_.resize(static_cast<std::size_t>(width));
  active_.clear();
  const float left = static_cast<float>(clip.left);
  const float maxX = static_cast<float>(width) * kSubpixel;

  // Whether recordedSpans_ holds the previous row, uniform, with the active edges unchanged.
  bool canReplay = false;
  std::size_t nextEdge = 0;
  while (nextEdge < edges.size() && edges[nextEdge].y1 <= static_cast<float>(rowBegin)) {
    ++nextEdge;
  }
  for (int y = rowBegin; y < rowEnd; ++y) {
    const float rowTop = static_cast<float>(y);
    const float rowBottom = rowTop + 1;
    const std::size_t activeBefore = active_.size();
    std::erase_if(active_, [&](const Edge* e) { return e->y1 <= rowTop; });
    bool activeChanged = active_.size() != activeBefore;
    for (; nextEdge < edges.size() && edges[nextEdge].y0 < rowBottom; ++nextEdge) {
      if (edges[nextEdge].y1 > rowTop) {
        active_.push_back(&edges[nextEdge]);
        activeChanged = true;
      }
    }
    if (active_.empty()) {
      canReplay = false;
      if (nextEdge == edges.size()) {
        break;
      }
      continue;
    }
    // Where only vertical edges cross the whole row, as along the sides of rectangles and
    // rounded rectangles, every sub-scanline is the same: one stands for all.
    const bool uniform = std::all_of(active_.begin(), active_.end(), [&](const Edge* e) {
      return e->slope == 0 && e->y0 <= rowTop && e->y1 >= rowBottom;
    });
    if (uniform && canReplay && !activeChanged) {
      replayRow(y, sink);
      continue;
    }
    canReplay = uniform;
    const int samples = uniform ? 1 : kSubScanlines;
    const int weight = uniform ? kSubScanlines : 1;
    for (int s = 0; s < samples; ++s) {
      const float sy = rowTop + (static_cast<float>(s) + 0.5f) / static_cast<float>(samples);
      crossings_.clear();
      for (const Edge* e : active_) {
        if (e->y0 <= sy && sy < e->y1) {
          float x = ((e->x0 + (sy - e->y0) * e->slope) - left) * kSubpixel;
          // Also catches NaN, which fails both comparisons.
          if (!(x > 0)) {
            x = 0;
          } else if (!(x < maxX)) {
            x = maxX;
          }
          crossings_.push_back({static_cast<std::int32_t>(x + 0.5f), e->winding});
        }
      }
      if (crossings_.size() < 2) {
        continue;
      }
      // Few crossings per line: insertion sort beats anything general.
      for (std::size_t i = 1; i < crossings_.size(); ++i) {
        const Crossing c = crossings_[i];
        std::size_t j = i;
        for (; j > 0 && crossings_[j - 1].x > c.x; --j) {
          crossings_[j] = crossings_[j - 1];
        }
        crossings_[j] = c;
      }
      int winding = 0;
      std::int32_t spanStart = 0;
      for (const Crossing& c : crossings_) {
        const bool was = inside(winding, rule);
        winding += c.winding;
        const bool now = inside(winding, rule);
        if (!was && now) {
          spanStart = c.x;
        } else if (was && !now) {
          addSpan(spanStart, c.x, weight);
        }
      }
    }
    if (uniform) {
      RowRecorder recorder(*this, sink);
      if (!cells_.empty()) {
        finishRow(y, clip.left, width, recorder);
      }
    } else if (!cells_.empty()) {
      finishRow(y, clip.left, width, sink);
    }
  }
}

}  // namespace jw::raster
