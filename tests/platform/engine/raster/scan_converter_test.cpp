/*
 * Checks the scan converter against a brute-force reference. Each case turns a path into edges
 * with EdgeList, renders them once through ScanConverter and once through reference(), each into
 * its own CoverageGrid. Every pixel of the clip must then agree within one coverage step. The
 * paths supply crossings that reorder between sub-scanlines (random polygons), a star polygon
 * whose many edges cross near its centre, and small triangles that begin and end between
 * sub-scanline samples. One case also cuts the shape on every side with the clip.
 */
#include "platform/engine/raster/scan_converter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/raster/edge_list.h"

namespace jw::raster {
namespace {

// Coverage of the clip's pixels, row by row.
class CoverageGrid : public CoverageSink {
 public:
  // One byte per clip pixel, row-major, all zero at first, so a pixel that no span reaches reads
  // as uncovered.
  explicit CoverageGrid(const IRect& clip)
      : clip_(clip), values_(static_cast<std::size_t>(clip.width() * clip.height()), 0) {}
  void coverageSpan(int y, int x, int count, const std::uint8_t* coverage) override {
    for (int i = 0; i < count; ++i) {
      at(x + i, y) = coverage[i];
    }
  }
  void solidSpan(int y, int x, int count, std::uint8_t coverage) override {
    for (int i = 0; i < count; ++i) {
      at(x + i, y) = coverage;
    }
  }
  // Maps clip coordinates to storage: with clip.left 5 and clip.top 7, pixel (6, 8) is index 1 *
  // width + 1. Callers must stay inside the clip, as no bounds check is made.
  std::uint8_t& at(int x, int y) {
    return values_[static_cast<std::size_t>((y - clip_.top) * clip_.width() + (x - clip_.left))];
  }

 private:
  IRect clip_;
  std::vector<std::uint8_t> values_;
};

// The same sampling done the slow way: on each of a row's 16 sub-scanlines every edge is
// intersected, the crossings sorted afresh and the inside stretches added up in floating point.
CoverageGrid reference(const std::vector<Edge>& edges, FillRule rule, const IRect& clip) {
  CoverageGrid grid(clip);
  std::vector<double> row(static_cast<std::size_t>(clip.width()));
  std::vector<std::pair<double, int>> crossings;
  for (int y = clip.top; y < clip.bottom; ++y) {
    std::fill(row.begin(), row.end(), 0.0);
    for (int s = 0; s < 16; ++s) {
      // Samples at the middle of each sixteenth of the row: for y = 3 and s = 0 that is 3 + 0.5 /
      // 16 = 3.03125.
      const float sy = static_cast<float>(y) + (static_cast<float>(s) + 0.5f) / 16;
      crossings.clear();
      for (const Edge& e : edges) {
        // Half-open in y, so a vertex shared by an ending and a starting edge gives one crossing,
        // not two.
        if (e.y0 <= sy && sy < e.y1) {
          crossings.emplace_back(e.x0 + (sy - e.y0) * e.slope, e.winding);
        }
      }
      // Sorting by x, with ties broken by winding, puts the crossings in scan order so the winding
      // can be summed left to right.
      std::sort(crossings.begin(), crossings.end());
      int winding = 0;
      // The stretch from crossing i to i + 1 is inside when the winding so far is non-zero
      // (nonZero) or odd (evenOdd). Nothing after the last crossing is ever filled.
      for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
        winding += crossings[i].second;
        if (rule == FillRule::nonZero ? winding == 0 : winding % 2 == 0) {
          continue;
        }
        // Clamps the stretch to the clip, so columns outside it are never written.
        const double from = std::max(crossings[i].first, static_cast<double>(clip.left));
        const double to = std::min(crossings[i + 1].first, static_cast<double>(clip.right));
        // Each touched column gets its overlap divided by 16: a stretch from 2.25 to 4.5 adds
        // 0.75, 1 and 0.5 sixteenths to columns 2, 3 and 4.
        for (auto x = static_cast<int>(std::floor(from)); x < to; ++x) {
          const double overlap = std::min(to, x + 1.0) - std::max(from, static_cast<double>(x));
          // A stretch lying wholly outside the clip leaves from at or past to, and is skipped
          // here.
          if (overlap > 0) {
            row[static_cast<std::size_t>(x - clip.left)] += overlap / 16;
          }
        }
      }
    }
    for (int x = clip.left; x < clip.right; ++x) {
      // A full 1.0 becomes 255; lround sends halves away from zero.
      grid.at(x, y) = static_cast<std::uint8_t>(
          std::lround(row[static_cast<std::size_t>(x - clip.left)] * 255));
    }
  }
  return grid;
}

// The same seed always gives the same polygon. Each call to next() advances an unsigned linear
// congruential state that wraps modulo 2^32, and scales its top 24 bits into [0, 1).
Path randomPolygon(int corners, const Rect& area, std::uint32_t seed) {
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  Path path;
  for (int i = 0; i < corners; ++i) {
    const Point p{area.left + next() * area.width(), area.top + next() * area.height()};
    if (i == 0) {
      path.moveTo(p);
    } else {
      path.lineTo(p);
    }
  }
  return path.close();
}

// Each point is points / 2 positions round the circle from the one before. For 301 points each
// step is 150/301 of a turn, so every edge passes close to the centre.
Path star(int points, Point centre, float radius) {
  Path path;
  for (int i = 0; i < points; ++i) {
    const double angle = 2 * std::numbers::pi * i * (points / 2) / points;
    const Point p{centre.x + radius * static_cast<float>(std::cos(angle)),
                  centre.y + radius * static_cast<float>(std::sin(angle))};
    if (i == 0) {
      path.moveTo(p);
    } else {
      path.lineTo(p);
    }
  }
  return path.close();
}

// Tiny shapes whose corners fall between sub-scanlines, some starting after a row's last sample.
Path slivers() {
  Path path;
  for (int i = 0; i < 40; ++i) {
    const float x = 2 + static_cast<float>(i % 8) * 7.3f;
    const float y = 2 + static_cast<float>(i / 8) * 6.f + static_cast<float>(i) * 0.0371f;
    path.moveTo({x, y + 0.97f}).lineTo({x + 5.5f, y + 1.01f}).lineTo({x + 2.f, y + 4.49f});
    // Closing each triangle makes it a separate contour before the next moveTo.
    path.close();
  }
  return path;
}

// Whatever order the crossings come in and however the edges begin and end between samples,
// the incremental conversion gives what sampling every edge on every sub-scanline gives.
TEST(ScanConverter, MatchesSamplingEveryEdgeOnEverySubScanline) {
  struct Case {
    std::string name;
    Path path;
    FillRule rule;
    IRect clip;
  };
  const std::vector<Case> cases = {
      {"crossings reordering wholesale",
       randomPolygon(400, {0, 0, 64, 48}, 7),
       FillRule::nonZero,
       {0, 0, 64, 48}},
      {"the same, even-odd",
       randomPolygon(400, {0, 0, 64, 48}, 7),
       FillRule::evenOdd,
       {0, 0, 64, 48}},
      {"edges through one point", star(301, {31.7f, 24.2f}, 30), FillRule::evenOdd, {0, 0, 64, 48}},
      {"the same, non-zero", star(301, {31.7f, 24.2f}, 30), FillRule::nonZero, {0, 0, 64, 48}},
      {"starting and ending between samples", slivers(), FillRule::nonZero, {0, 0, 64, 48}},
      {"cut by a clip on every side",
       randomPolygon(60, {-20, -15, 90, 70}, 11),
       FillRule::nonZero,
       {5, 7, 50, 40}},
  };
  // The same edge list feeds both renderers, so only the way they are sampled can differ.
  for (const Case& c : cases) {
    EdgeList edges;
    edges.addPath(c.path, Transform{});
    CoverageGrid converted(c.clip);
    ScanConverter converter;
    converter.render(edges.edges(), c.rule, c.clip, converted);
    CoverageGrid expected = reference(edges.edges(), c.rule, c.clip);
    int worst = 0;
    for (int y = c.clip.top; y < c.clip.bottom; ++y) {
      for (int x = c.clip.left; x < c.clip.right; ++x) {
        worst = std::max(worst, std::abs(converted.at(x, y) - expected.at(x, y)));
      }
    }
    // Allows one step, since the incremental sums and the double sums may round to neighbouring
    // bytes.
    EXPECT_LE(worst, 1) << c.name;
  }
}

}  // namespace
}  // namespace jw::raster
