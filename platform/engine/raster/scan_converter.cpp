#include "platform/engine/raster/scan_converter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace jw::raster {
namespace {

constexpr int kSubScanlines = 16;
constexpr int kSubpixel = 256;
// Full coverage of one pixel in accumulated units.
constexpr int kFull = kSubScanlines * kSubpixel;

// Wider clips are cut to this, so that a crossing in 1/256 pixel fits an int32.
constexpr int kMaxWidth = 1 << 22;

bool inside(int winding, FillRule rule) {
  return rule == FillRule::nonZero ? winding != 0 : (winding & 1) != 0;
}

// floor(v) and ceil(v) limited to [lo, hi] while still floats: far-off outlines must not
// overflow an int.
int floorWithin(float v, int lo, int hi) {
  if (!(v > static_cast<float>(lo))) {
    return lo;
  }
  if (!(v < static_cast<float>(hi))) {
    return hi;
  }
  return std::clamp(static_cast<int>(std::floor(v)), lo, hi);
}

int ceilWithin(float v, int lo, int hi) {
  if (!(v > static_cast<float>(lo))) {
    return lo;
  }
  if (!(v < static_cast<float>(hi))) {
    return hi;
  }
  return std::clamp(static_cast<int>(std::ceil(v)), lo, hi);
}

}  // namespace

bool ScanConverter::byX(const ActiveEdge& a, const ActiveEdge& b) {
  return a.x < b.x;
}

inline std::int32_t ScanConverter::crossingAt(const ActiveEdge& e, float sy, float left,
                                              float maxX) {
  float x = ((e.x0 + (sy - e.y0) * e.slope) - left) * kSubpixel;
  // Also catches NaN, which fails both comparisons.
  if (!(x > 0)) {
    x = 0;
  } else if (!(x < maxX)) {
    x = maxX;
  }
  return static_cast<std::int32_t>(x + 0.5f);
}

void ScanConverter::sortByX(std::size_t disorder, std::int32_t maxX) {
  // Nearly sorted as a rule, so insertion sort is linear; where crossings reorder wholesale
  // (many edges through one point, or thousands crossing one another in a row) a radix sort is.
  if (disorder * 8 > active_.size()) {
    radixSortByX(maxX);
    return;
  }
  std::size_t budget = 8 * active_.size() + 64;
  for (std::size_t i = 1; i < active_.size(); ++i) {
    if (active_[i - 1].x <= active_[i].x) {
      continue;
    }
    const ActiveEdge e = active_[i];
    std::size_t j = i;
    for (; j > 0 && active_[j - 1].x > e.x; --j) {
      active_[j] = active_[j - 1];
      if (--budget == 0) {
        active_[j - 1] = e;
        radixSortByX(maxX);
        return;
      }
    }
    active_[j] = e;
  }
}

void ScanConverter::radixSortByX(std::int32_t maxX) {
  constexpr int kDigitBits = 11;
  constexpr std::uint32_t kDigits = 1u << kDigitBits;
  std::array<std::uint32_t, kDigits> starts;
  sorted_.resize(active_.size());
  const auto keys = static_cast<std::uint32_t>(maxX);
  for (int shift = 0; (keys >> shift) != 0; shift += kDigitBits) {
    starts.fill(0);
    for (const ActiveEdge& a : active_) {
      ++starts[(static_cast<std::uint32_t>(a.x) >> shift) & (kDigits - 1)];
    }
    std::uint32_t sum = 0;
    for (std::uint32_t& start : starts) {
      sum += std::exchange(start, sum);
    }
    for (const ActiveEdge& a : active_) {
      sorted_[starts[(static_cast<std::uint32_t>(a.x) >> shift) & (kDigits - 1)]++] = a;
    }
    std::swap(active_, sorted_);
  }
}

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
  if (cells_.size() * 16 > static_cast<std::size_t>(width)) {
    // Dense: a sweep over the row lists the cells in order faster than sorting them.
    cells_.clear();
    for (int cell = 0; cell < width + 2; ++cell) {
      if (touched_[cell] != 0) {
        cells_.push_back(cell);
      }
    }
  } else {
    std::sort(cells_.begin(), cells_.end());
  }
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

void ScanConverter::advanceTo(float sy, std::size_t key, float left, float maxX) {
  bool ended = false;
  std::size_t disorder = 0;
  std::int32_t previous = 0;
  for (ActiveEdge& a : active_) {
    if (sy < a.y1) {
      a.x = crossingAt(a, sy, left, maxX);
      disorder += previous > a.x ? 1 : 0;
      previous = a.x;
    } else {
      ended = true;
    }
  }
  if (ended) {
    std::erase_if(active_, [sy](const ActiveEdge& a) { return !(sy < a.y1); });
  }
  if (disorder != 0) {
    sortByX(disorder, static_cast<std::int32_t>(maxX));
  }
  const std::uint32_t first = sampleStarts_[key];
  const std::uint32_t last = sampleStarts_[key + 1];
  if (first == last) {
    return;
  }
  incoming_.clear();
  for (std::uint32_t i = first; i < last; ++i) {
    const Edge& e = *entering_[i];
    ActiveEdge a{e.x0, e.y0, e.y1, e.slope, 0, e.winding};
    a.x = crossingAt(a, sy, left, maxX);
    incoming_.push_back(a);
  }
  std::sort(incoming_.begin(), incoming_.end(), byX);
  merged_.resize(active_.size() + incoming_.size());
  std::merge(active_.begin(), active_.end(), incoming_.begin(), incoming_.end(), merged_.begin(),
             byX);
  std::swap(active_, merged_);
}

void ScanConverter::accumulate(FillRule rule, int weight) {
  int winding = 0;
  std::int32_t spanStart = 0;
  for (const ActiveEdge& a : active_) {
    const bool was = inside(winding, rule);
    winding += a.winding;
    const bool now = inside(winding, rule);
    if (!was && now) {
      spanStart = a.x;
    } else if (was && !now) {
      addSpan(spanStart, a.x, weight);
    }
  }
}

void ScanConverter::bucketBySample(const std::vector<Edge>& edges, int rowBegin, int rowEnd) {
  // Sample k lies on row rowBegin + k / 16, and render() must see it at the very same float.
  auto sampleY = [rowBegin](std::size_t k) {
    return static_cast<float>(rowBegin + static_cast<int>(k / kSubScanlines)) +
           (static_cast<float>(k % kSubScanlines) + 0.5f) / static_cast<float>(kSubScanlines);
  };
  const std::size_t samples = static_cast<std::size_t>(rowEnd - rowBegin) * kSubScanlines;
  const auto lastSample = static_cast<int>(samples);
  const float first = static_cast<float>(rowBegin);
  // Counts of sample k go to sampleStarts_[k + 2]; `samples` stands for edges never sampled.
  sampleStarts_.assign(samples + 3, 0);
  entrySamples_.resize(edges.size());
  for (std::size_t i = 0; i < edges.size(); ++i) {
    const Edge& e = edges[i];
    // An estimate, then the first sample at or below y0 by the comparison advanceTo() makes.
    auto k =
        static_cast<std::size_t>(ceilWithin((e.y0 - first) * kSubScanlines - 0.5f, 0, lastSample));
    while (k < samples && !(e.y0 <= sampleY(k))) {
      ++k;
    }
    while (k > 0 && e.y0 <= sampleY(k - 1)) {
      --k;
    }
    if (k < samples && !(sampleY(k) < e.y1)) {
      k = samples;
    }
    entrySamples_[i] = static_cast<std::uint32_t>(k);
    ++sampleStarts_[k + 2];
  }
  for (std::size_t k = 1; k < sampleStarts_.size(); ++k) {
    sampleStarts_[k] += sampleStarts_[k - 1];
  }
  entering_.resize(edges.size());
  for (std::size_t i = 0; i < edges.size(); ++i) {
    entering_[sampleStarts_[entrySamples_[i] + 1]++] = &edges[i];
  }
}

void ScanConverter::render(const std::vector<Edge>& edges, FillRule rule, const IRect& clip,
                           CoverageSink& sink) {
  if (edges.empty() || clip.isEmpty()) {
    return;
  }
  float top = edges.front().y0;
  float bottom = edges.front().y1;
  for (const Edge& e : edges) {
    top = std::min(top, e.y0);
    bottom = std::max(bottom, e.y1);
  }
  const int rowBegin = floorWithin(top, clip.top, clip.bottom);
  const int rowEnd = ceilWithin(bottom, clip.top, clip.bottom);
  if (rowBegin >= rowEnd) {
    return;
  }
  const int width = std::min(clip.width(), kMaxWidth);
  deltas_.assign(static_cast<std::size_t>(width) + 2, 0);
  touched_.assign(static_cast<std::size_t>(width) + 2, 0);
  cells_.clear();
  coverage_.resize(static_cast<std::size_t>(width));
  active_.clear();
  bucketBySample(edges, rowBegin, rowEnd);
  const float left = static_cast<float>(clip.left);
  const float maxX = static_cast<float>(width) * kSubpixel;
  const std::uint32_t sampled =
      sampleStarts_[static_cast<std::size_t>(rowEnd - rowBegin) * kSubScanlines];

  // Whether recordedSpans_ holds the previous row, uniform, with the active edges unchanged.
  bool canReplay = false;
  for (int y = rowBegin; y < rowEnd; ++y) {
    const float rowTop = static_cast<float>(y);
    const float rowBottom = rowTop + 1;
    const auto firstSample = static_cast<std::size_t>(y - rowBegin) * kSubScanlines;
    const std::uint32_t enteringBegin = sampleStarts_[firstSample];
    const std::uint32_t enteringEnd = sampleStarts_[firstSample + kSubScanlines];
    const std::size_t activeBefore = active_.size();
    std::erase_if(active_, [&](const ActiveEdge& a) { return a.y1 <= rowTop; });
    const bool activeChanged = active_.size() != activeBefore || enteringBegin != enteringEnd;
    if (active_.empty() && enteringBegin == enteringEnd) {
      canReplay = false;
      if (enteringEnd == sampled) {
        break;
      }
      continue;
    }
    // Where only vertical edges cross the whole row, as along the sides of rectangles and
    // rounded rectangles, every sub-scanline is the same: one stands for all. Edges entering
    // such a row start at its top, so all enter on its first sample.
    auto spansRow = [&](float slope, float y0, float y1) {
      return slope == 0 && y0 <= rowTop && y1 >= rowBottom;
    };
    const bool uniform =
        std::all_of(active_.begin(), active_.end(),
                    [&](const ActiveEdge& a) { return spansRow(a.slope, a.y0, a.y1); }) &&
        std::all_of(entering_.begin() + enteringBegin, entering_.begin() + enteringEnd,
                    [&](const Edge* e) { return spansRow(e->slope, e->y0, e->y1); });
    if (uniform && canReplay && !activeChanged) {
      replayRow(y, sink);
      continue;
    }
    canReplay = uniform;
    const int samples = uniform ? 1 : kSubScanlines;
    const int weight = uniform ? kSubScanlines : 1;
    for (int s = 0; s < samples; ++s) {
      const float sy = rowTop + (static_cast<float>(s) + 0.5f) / static_cast<float>(samples);
      advanceTo(sy, firstSample + static_cast<std::size_t>(s), left, maxX);
      accumulate(rule, weight);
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
