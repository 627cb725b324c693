/*
 * Scan-converts an edge list into anti-aliased coverage. render() buckets the edges by the
 * sub-scanline each enters on. For each row and sample, advanceTo() keeps active_ sorted by
 * fixed-point crossing, accumulate() turns winding between crossings into spans, and addSpan()
 * writes them as deltas into deltas_ while marking cells in touched_. finishRow() visits only the
 * touched cells, sums the deltas into 0 to 255 values and clears them for the next row. Rows
 * crossed only by vertical, row-spanning edges are sampled once at weight 16 and, when unchanged,
 * replayed from the previous row's recorded spans.
 */
#include "platform/engine/raster/scan_converter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <utility>

namespace jw::raster {
namespace {

// kFull below is 16 * 256 = 4096, the sum for a pixel that is inside across its whole width on
// every sub-scanline.
constexpr int kSubScanlines = 16;
constexpr int kSubpixel = 256;
// Full coverage of one pixel in accumulated units.
constexpr int kFull = kSubScanlines * kSubpixel;

// Wider clips are cut to this, so that a crossing in 1/256 pixel fits an int32.
constexpr int kMaxWidth = 1 << 22;

// Even-odd tests the low bit, so winding -1 and 3 are inside and -2 is outside; non-zero takes any
// count but 0.
bool inside(int winding, FillRule rule) {
  return rule == FillRule::nonZero ? winding != 0 : (winding & 1) != 0;
}

// floor(v) and ceil(v) limited to [lo, hi] while still floats: far-off outlines must not
// overflow an int.
int floorWithin(float v, int lo, int hi) {
  // Written as !(v > lo) so that NaN also falls to lo.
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

struct ByX {
  template <typename Crossing>
  bool operator()(const Crossing& a, const Crossing& b) const {
    return a.x < b.x;
  }
};

}  // namespace

inline std::int32_t ScanConverter::crossingAt(const ActiveEdge& e, float sy, float left,
                                              float maxX) {
  // Evaluates the edge's line at sy in 1/256 pixel from the clip's left; e.g. x0 10, y0 0, slope
  // 0.5, sy 4.5 and left 0 give (10 + 2.25) * 256 = 3136.
  float x = ((e.x0 + (sy - e.y0) * e.slope) - left) * kSubpixel;
  // Also catches NaN, which fails both comparisons.
  if (!(x > 0)) {
    x = 0;
  } else if (!(x < maxX)) {
    x = maxX;
  }
  // x is non-negative here, so adding 0.5 and truncating rounds to nearest.
  return static_cast<std::int32_t>(x + 0.5f);
}

void ScanConverter::insertionSortByX(std::int32_t maxX) {
  // Linear while the crossings are nearly in order; should they turn out not to be, a radix
  // sort takes over.
  std::size_t budget = 8 * active_.size() + 64;
  for (std::size_t i = 1; i < active_.size(); ++i) {
    if (active_[i - 1].x <= active_[i].x) {
      continue;
    }
    const ActiveEdge e = active_[i];
    std::size_t j = i;
    for (; j > 0 && active_[j - 1].x > e.x; --j) {
      active_[j] = active_[j - 1];
      // When the budget runs out, e goes into the gap so active_ is again a permutation of the
      // edges, and the radix sort then orders all of it.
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
  constexpr int kDigitBits = 10;
  constexpr std::uint32_t kDigits = 1u << kDigitBits;
  constexpr int kMaxPasses = 4;  // crossings are non-negative int32s
  // One pass per 10-bit digit that maxX needs; e.g. a 1000-pixel clip gives maxX 256000, below
  // 2^20, so 2 passes.
  const auto keys = static_cast<std::uint32_t>(maxX);
  int passes = 1;
  while (passes < kMaxPasses && (keys >> (passes * kDigitBits)) != 0) {
    ++passes;
  }
  // Every pass's counts from one read of the crossings.
  std::array<std::array<std::uint32_t, kDigits>, kMaxPasses> starts;
  for (int pass = 0; pass < passes; ++pass) {
    starts[pass].fill(0);
  }
  for (const ActiveEdge& a : active_) {
    const auto x = static_cast<std::uint32_t>(a.x);
    for (int pass = 0; pass < passes; ++pass) {
      ++starts[pass][(x >> (pass * kDigitBits)) & (kDigits - 1)];
    }
  }
  sorted_.resize(active_.size());
  for (int pass = 0; pass < passes; ++pass) {
    std::uint32_t sum = 0;
    for (std::uint32_t& start : starts[pass]) {
      // Turns each count into a start offset, the sum of the counts of the smaller digits.
      sum += std::exchange(start, sum);
    }
    const int shift = pass * kDigitBits;
    for (const ActiveEdge& a : active_) {
      // Stable placement by one digit, least significant first, so after the last pass active_ is
      // ordered by the whole crossing.
      sorted_[starts[pass][(static_cast<std::uint32_t>(a.x) >> shift) & (kDigits - 1)]++] = a;
    }
    // The swap leaves this pass's order in active_ and gives the old buffer to the next pass to
    // overwrite.
    std::swap(active_, sorted_);
  }
}

class ScanConverter::RowRecorder : public CoverageSink {
 public:
  RowRecorder(ScanConverter& converter, CoverageSink& sink) : converter_(converter), sink_(sink) {
    // Constructing a recorder drops the previous recording, so it holds only the row now being
    // finished.
    converter_.recordedSpans_.clear();
    converter_.recordedCoverage_.clear();
  }
  void coverageSpan(int y, int x, int count, const std::uint8_t* coverage) override {
    // coverageStart indexes a copy in recordedCoverage_, because the coverage passed in is
    // coverage_, which the next finishRow() overwrites.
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
    // A negative coverageStart marks a solid span.
    if (span.coverageStart < 0) {
      sink.solidSpan(y, span.x, span.count, span.solid);
    } else {
      sink.coverageSpan(y, span.x, span.count,
                        recordedCoverage_.data() + static_cast<std::size_t>(span.coverageStart));
    }
  }
}

inline void ScanConverter::touch(std::uint32_t cell) {
  // One bit per cell in 64-bit words; e.g. cell 130 sets bit 2 of word 2.
  touched_[cell / 64] |= std::uint64_t{1} << (cell % 64);
}

void ScanConverter::addSpan(std::int32_t x0, std::int32_t x1, int weight) {
  // Empty and reversed spans add nothing.
  if (x1 <= x0) {
    return;
  }
  // Crossings are never negative.
  const auto u0 = static_cast<std::uint32_t>(x0);
  const auto u1 = static_cast<std::uint32_t>(x1);
  const std::uint32_t k0 = u0 / kSubpixel;
  const auto f0 = static_cast<int>(u0 % kSubpixel);
  const std::uint32_t k1 = u1 / kSubpixel;
  const auto f1 = static_cast<int>(u1 % kSubpixel);
  // Each end is split over two cells by its fraction; e.g. x0 640 (2.5 pixels) at weight 1 adds
  // 128 to cells 2 and 3, so pixel 2 sums to half and pixel 3 on to a full 256 until x1 takes it
  // back.
  deltas_[k0] += (kSubpixel - f0) * weight;
  deltas_[k0 + 1] += f0 * weight;
  deltas_[k1] -= (kSubpixel - f1) * weight;
  deltas_[k1 + 1] -= f1 * weight;
  touch(k0);
  touch(k0 + 1);
  touch(k1);
  touch(k1 + 1);
  // Bounds the words of touched_ that finishRow() has to scan.
  firstTouched_ = std::min(firstTouched_, static_cast<int>(k0));
  lastTouched_ = std::max(lastTouched_, static_cast<int>(k1) + 1);
}

void ScanConverter::finishRow(int y, int left, int width, CoverageSink& sink) {
  // Runs this long of one value go out as solid spans, shorter ones with their neighbours.
  constexpr int kSolidRun = 8;
  std::int32_t sum = 0;
  int pendingStart = 0;
  int pendingCount = 0;
  // Pending coverage fills coverage_ from index 0 and goes out as one span starting at
  // pendingStart.
  auto flush = [&] {
    if (pendingCount > 0) {
      sink.coverageSpan(y, left + pendingStart, pendingCount, coverage_.data());
      pendingCount = 0;
    }
  };
  // The cell's value holds up to the next touched cell.
  auto emit = [&](int cell, int next) {
    sum += deltas_[cell];
    // Cleared as it is read, so deltas_ is all zero again for the next row.
    deltas_[cell] = 0;
    // Cells at or past width, set by spans ending at the clip's right edge, still feed the sum but
    // are never drawn.
    if (cell >= width) {
      return;
    }
    const int length = std::min(next, width) - cell;
    // Scales the sum to 0 to 255 with rounding; e.g. 2048, half of kFull, gives (2048 * 255 +
    // 2048) / 4096 = 128.
    const auto value = static_cast<std::uint8_t>((sum * 255 + kFull / 2) / kFull);
    if (value != 0 && length < kSolidRun) {
      // A gap after the pending run means it goes out before a new run starts here.
      if (pendingCount > 0 && pendingStart + pendingCount != cell) {
        flush();
      }
      if (pendingCount == 0) {
        pendingStart = cell;
      }
      std::fill_n(coverage_.begin() + pendingCount, length, value);
      pendingCount += length;
      return;
    }
    // A long run or a zero value ends the pending span; zero coverage emits nothing.
    flush();
    if (value != 0) {
      sink.solidSpan(y, left + cell, length, value);
    }
  };
  int previous = -1;
  const auto lastWord = static_cast<std::size_t>(lastTouched_) / 64;
  for (auto word = static_cast<std::size_t>(firstTouched_) / 64; word <= lastWord; ++word) {
    // Set bits are visited in increasing cell order, and each word is cleared as it is read.
    for (std::uint64_t bits = std::exchange(touched_[word], 0); bits != 0; bits &= bits - 1) {
      const int cell = static_cast<int>(word * 64) + std::countr_zero(bits);
      if (previous >= 0) {
        // A cell's value holds up to the next touched cell, since the deltas between them are
        // zero.
        emit(previous, cell);
      }
      previous = cell;
    }
  }
  if (previous >= 0) {
    emit(previous, width);
  }
  flush();
  // Reset so the next row starts with an empty touched range.
  firstTouched_ = std::numeric_limits<int>::max();
  lastTouched_ = -1;
}

void ScanConverter::advanceTo(float sy, std::size_t key, float left, float maxX) {
  bool ended = false;
  std::size_t disorder = 0;
  std::int32_t previous = 0;
  for (ActiveEdge& a : active_) {
    // An edge with y1 at or above sy has ended; the others get their new crossing, and each
    // inversion of order is counted.
    if (sy < a.y1) {
      a.x = crossingAt(a, sy, left, maxX);
      disorder += previous > a.x ? 1 : 0;
      previous = a.x;
    } else {
      ended = true;
    }
  }
  if (ended) {
    // erase_if keeps the survivors in their order.
    std::erase_if(active_, [sy](const ActiveEdge& a) { return !(sy < a.y1); });
  }
  const std::uint32_t first = sampleStarts_[key];
  const std::uint32_t last = sampleStarts_[key + 1];
  auto entering = [&](std::vector<ActiveEdge>& into) {
    for (std::uint32_t i = first; i < last; ++i) {
      const Edge& e = *entering_[i];
      ActiveEdge a{e.x0, e.y0, e.y1, e.slope, 0, e.winding};
      a.x = crossingAt(a, sy, left, maxX);
      into.push_back(a);
    }
  };
  const auto maxCrossing = static_cast<std::int32_t>(maxX);
  // More than one inversion per eight edges means a wholesale sort; e.g. 3 inversions among 16
  // edges give 24 > 16.
  if (disorder * 8 > active_.size()) {
    // Reordered wholesale (many edges through one point, or thousands crossing one another in
    // a row): the entering edges join in before the one sort that is linear however disordered.
    entering(active_);
    radixSortByX(maxCrossing);
    return;
  }
  if (disorder != 0) {
    insertionSortByX(maxCrossing);
  }
  if (first == last) {
    return;
  }
  incoming_.clear();
  entering(incoming_);
  // The newcomers are sorted on their own and merged in one linear pass, so the active edges are
  // not sorted again.
  std::sort(incoming_.begin(), incoming_.end(), ByX{});
  merged_.resize(active_.size() + incoming_.size());
  std::merge(active_.begin(), active_.end(), incoming_.begin(), incoming_.end(), merged_.begin(),
             ByX{});
  std::swap(active_, merged_);
}

void ScanConverter::accumulate(FillRule rule, int weight) {
  // Winding is 0 left of the clip; each crossing adds its edge's winding, and a span runs from
  // where inside turns on to where it turns off.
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
    // E.g. rowBegin 3 and k 17 give 3 + (1 + 0.5) / 16 = 4.09375.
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
    // An edge ending before the sample it would enter on is never sampled and goes to the slot
    // `samples`, past every row.
    if (k < samples && !(sampleY(k) < e.y1)) {
      k = samples;
    }
    entrySamples_[i] = static_cast<std::uint32_t>(k);
    // Counting into k + 2 makes the prefix sum leave the start of sample k in sampleStarts_[k +
    // 1]; the fill loop below advances each such slot to the end of sample k, which is the start
    // of sample k + 1, so afterwards sampleStarts_[k] is the start of sample k.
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
  // The edges' vertical extent, clamped to the clip, gives the only rows that can get coverage.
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
  // The two extra cells take the writes at k1 and k1 + 1 of spans ending at the right edge.
  deltas_.assign(static_cast<std::size_t>(width) + 2, 0);
  touched_.assign((static_cast<std::size_t>(width) + 2) / 64 + 1, 0);
  firstTouched_ = std::numeric_limits<int>::max();
  lastTouched_ = -1;
  coverage_.resize(static_cast<std::size_t>(width));
  active_.clear();
  bucketBySample(edges, rowBegin, rowEnd);
  const float left = static_cast<float>(clip.left);
  const float maxX = static_cast<float>(width) * kSubpixel;
  // The count of edges entering on some sample; once all have entered and none is active, no later
  // row can have coverage.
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
    // Edges ending at or above the row's top leave before the uniform test and the change check.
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
    // Replaying needs the previous row recorded as uniform and no edge added or removed, so that
    // the vertical edges' crossings are the same.
    if (uniform && canReplay && !activeChanged) {
      replayRow(y, sink);
      continue;
    }
    canReplay = uniform;
    // A uniform row takes one sample at its middle, weighted 16, which gives the same sums as 16
    // samples would.
    const int samples = uniform ? 1 : kSubScanlines;
    const int weight = uniform ? kSubScanlines : 1;
    for (int s = 0; s < samples; ++s) {
      const float sy = rowTop + (static_cast<float>(s) + 0.5f) / static_cast<float>(samples);
      // Sample index firstSample + s is the bucket key; for a uniform row s is only 0.
      advanceTo(sy, firstSample + static_cast<std::size_t>(s), left, maxX);
      accumulate(rule, weight);
    }
    if (uniform) {
      // Recording through RowRecorder lets the following rows replay this one; with nothing
      // touched the recording stays empty, so a replay emits nothing.
      RowRecorder recorder(*this, sink);
      if (lastTouched_ >= 0) {
        finishRow(y, clip.left, width, recorder);
      }
    } else if (lastTouched_ >= 0) {
      finishRow(y, clip.left, width, sink);
    }
  }
}

}  // namespace jw::raster
