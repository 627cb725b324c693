// Outlines and layers that once cost far more than what they show, at 1920x1080:
//   Curves: one filled path of n cubic curves, as a spiral (a hundred or so crossings per row),
//     as a page of glyph-like rings set in lines of text (a few hundred crossings per row), and
//     as a scribble between random points (nearly 9,000 crossings per row at 16,000 curves).
//   Layers: n opacity layers nested in one another around one small rectangle.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/engine/raster/display_list.h"

namespace {

using namespace jw::raster;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A band 5 pixels wide that winds 40 times around the centre of the frame, out and back in:
// about 160 crossings per row.
Path spiral(int curves) {
  constexpr double kTurns = 40;
  const Point centre{kWidth / 2.f, kHeight / 2.f};
  const int half = curves / 2;
  auto at = [&](double t, float inset) {
    const double angle = 2 * std::numbers::pi * kTurns * t;
    const auto radius = static_cast<float>(20 + 500 * t) - inset;
    return Point{centre.x + radius * static_cast<float>(std::cos(angle)),
                 centre.y + radius * static_cast<float>(std::sin(angle))};
  };
  Path path;
  path.moveTo(at(0, 0));
  for (int i = 0; i < half; ++i) {
    const double t = static_cast<double>(i) / half;
    const double step = 1.0 / half;
    path.cubicTo(at(t + step / 3, 0), at(t + 2 * step / 3, 0), at(t + step, 0));
  }
  for (int i = half; i > 0; --i) {
    const double t = static_cast<double>(i) / half;
    const double step = 1.0 / half;
    path.cubicTo(at(t - step / 3, 5), at(t - 2 * step / 3, 5), at(t - step, 5));
  }
  return path.close();
}

// Rings of eight curves (an outer outline and a hole wound the other way) the size of 16-pixel
// text, set 50 to a line in as many lines as the curves allow, each ring a little different.
Path page(int curves) {
  constexpr int kPerLine = 50;
  constexpr float kAdvance = kWidth / static_cast<float>(kPerLine);
  constexpr float kLineHeight = 27;
  // The four cubics of an ellipse, each within 0.03 % of its quarter.
  constexpr float kArc = 0.5522847f;
  auto ellipse = [](Path& path, Point c, float rx, float ry, bool clockwise) {
    const float s = clockwise ? 1.f : -1.f;
    path.moveTo({c.x + rx, c.y});
    path.cubicTo({c.x + rx, c.y + s * kArc * ry}, {c.x + kArc * rx, c.y + s * ry},
                 {c.x, c.y + s * ry});
    path.cubicTo({c.x - kArc * rx, c.y + s * ry}, {c.x - rx, c.y + s * kArc * ry}, {c.x - rx, c.y});
    path.cubicTo({c.x - rx, c.y - s * kArc * ry}, {c.x - kArc * rx, c.y - s * ry},
                 {c.x, c.y - s * ry});
    path.cubicTo({c.x + kArc * rx, c.y - s * ry}, {c.x + rx, c.y - s * kArc * ry}, {c.x + rx, c.y});
    path.close();
  };
  Path path;
  for (int i = 0; i < curves / 8; ++i) {
    const int line = i / kPerLine;
    const int column = i % kPerLine;
    const float vary = static_cast<float>((i * 7919) % 11) / 10;
    const Point centre{(static_cast<float>(column) + 0.5f) * kAdvance + vary,
                       (static_cast<float>(line) + 0.5f) * kLineHeight + vary / 3};
    const float rx = 7 + 3 * vary;
    const float ry = 9 + vary;
    ellipse(path, centre, rx, ry, true);
    ellipse(path, centre, rx - 2.2f, ry - 1.8f, false);
  }
  return path;
}

// Curves between points spread evenly at random over the frame.
Path scribble(int curves) {
  std::uint32_t seed = 12345;
  auto next = [&seed](int range) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>((seed >> 8) % static_cast<std::uint32_t>(range));
  };
  auto point = [&] {
    const float x = next(kWidth);
    return Point{x, next(kHeight)};
  };
  Path path;
  path.moveTo(point());
  for (int i = 0; i < curves; ++i) {
    const Point c1 = point();
    const Point c2 = point();
    path.cubicTo(c1, c2, point());
  }
  return path.close();
}

void fill(benchmark::State& state, const Path& path) {
  DisplayList list;
  list.fillPath(path, Color{0xFF6750A4});
  Bitmap frame(kWidth, kHeight);
  for (auto _ : state) {
    list.paint(frame);
    benchmark::DoNotOptimize(frame.data());
  }
  state.counters["list_kB"] = static_cast<double>(list.bytes().size()) / 1000;
}

void BM_Spiral(benchmark::State& state) {
  fill(state, spiral(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_Spiral)->Arg(1000)->Arg(16000)->Unit(benchmark::kMillisecond);

void BM_Page(benchmark::State& state) {
  fill(state, page(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_Page)->Arg(1000)->Arg(16000)->Unit(benchmark::kMillisecond);

void BM_Scribble(benchmark::State& state) {
  fill(state, scribble(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_Scribble)->Arg(100)->Arg(1000)->Arg(16000)->Unit(benchmark::kMillisecond);

// Layers that span the whole frame, as a list that never names their bounds records them.
void BM_NestedLayers(benchmark::State& state) {
  const auto depth = static_cast<int>(state.range(0));
  DisplayList list;
  for (int i = 0; i < depth; ++i) {
    list.saveLayer(0.99f);
  }
  list.fillRect({100, 100, 140, 140}, Color{0xFF000000});
  for (int i = 0; i < depth; ++i) {
    list.restore();
  }
  Bitmap frame(kWidth, kHeight);
  for (auto _ : state) {
    list.paint(frame);
    benchmark::DoNotOptimize(frame.data());
  }
}
BENCHMARK(BM_NestedLayers)->Arg(0)->Arg(1)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
