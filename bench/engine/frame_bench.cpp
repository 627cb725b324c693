// One 1280x720 frame: 200 lines of mixed-style text over 50 rounded, shadowed cards.
//   Cold: a fresh glyph cache, the paragraphs laid out and every glyph rasterised.
//   Warm: the same laid-out paragraphs drawn again from a warm glyph cache, as a repeat frame.
#include <benchmark/benchmark.h>

#include <array>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/raster/canvas.h"
#include "platform/engine/text/paragraph.h"

namespace {

using namespace jw;

// Four columns of 50 lines give the 200 lines; each column is 1280 / 4 = 320 px wide and each line
// steps 720 / 50 = 14.4 px, so the lines fill the whole frame height.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kColumns = 4;
constexpr int kLinesPerColumn = 50;
constexpr float kColumnWidth = kWidth / static_cast<float>(kColumns);
constexpr float kLineStep = kHeight / static_cast<float>(kLinesPerColumn);

// The function-local static loads the resources on the first call only, so benchmarks that call
// this before their loop keep that load out of the timings.
const std::shared_ptr<const text::TextResources>& resources() {
  static const auto loaded = text::TextResources::load(JW_BENCH_DATA_DIR);
  return loaded;
}

// Each style property cycles on its own modulus. For example, variant 35 gives size 14 (35 % 4 =
// 3), weight value 2, italic and line-through (35 is divisible by 5 and 7), and the fourth colour.
text::TextStyle style(int variant) {
  static constexpr std::array<raster::Color, 4> kColors = {
      raster::Color{0xFF1D1B20}, raster::Color{0xFF6750A4}, raster::Color{0xFF79747E},
      raster::Color{0xFFB3261E}};
  text::TextStyle s;
  s.fontSize = 11 + static_cast<float>(variant % 4);
  s.weight = static_cast<text::FontWeight>(variant % 3);
  s.italic = variant % 5 == 0;
  s.lineThrough = variant % 7 == 0;
  s.color = kColors[static_cast<std::size_t>(variant) % kColors.size()];
  return s;
}

// Line i takes words i, i + 1 and i + 2 (mod 6), each styled by the same index, so neighbouring
// lines share words but not styles. Each paragraph is limited to one line with an ellipsis and
// laid out 8 px narrower than its column, matching the 4 px offset in drawLines.
std::vector<text::Paragraph> layOutLines() {
  static constexpr std::array<const char*, 6> kWords = {
      "Groceries ",           "pipeline stage ", "Mar 7 3:05\u202FPM ", "Remove from pipeline ",
      "Tap + to create one ", "Final Stages "};
  std::vector<text::Paragraph> lines;
  lines.reserve(kColumns * kLinesPerColumn);
  for (int i = 0; i < kColumns * kLinesPerColumn; ++i) {
    text::ParagraphStyle paragraphStyle;
    paragraphStyle.maxLines = 1;
    paragraphStyle.ellipsis = "\u2026";
    text::Paragraph p(resources(), paragraphStyle);
    for (int run = 0; run < 3; ++run) {
      p.addText(kWords[static_cast<std::size_t>(i + run) % kWords.size()], style(i + run));
    }
    p.layout(kColumnWidth - 8);
    lines.push_back(std::move(p));
  }
  return lines;
}

// Ten columns by five rows make the 50 cards, each 128 x 144 px and inset 8 px on every side. For
// example, card 23 starts at x = 3 * 128 = 384 and y = 2 * 144 = 288. Each shadow is drawn before
// its card's fill, so the card covers it.
void drawCards(raster::Canvas& canvas) {
  constexpr int kCardColumns = 10;
  constexpr float kCardWidth = kWidth / static_cast<float>(kCardColumns);
  constexpr float kCardHeight = kHeight / 5.0f;
  for (int i = 0; i < 50; ++i) {
    const float x = (i % kCardColumns) * kCardWidth;
    const float y = static_cast<float>(i / kCardColumns) * kCardHeight;
    const raster::RoundedRect card =
        raster::RoundedRect::uniform({x + 8, y + 8, x + kCardWidth - 8, y + kCardHeight - 8}, 12);
    canvas.drawShadow(card, raster::Color{0x40000000}, 3, {0, 2});
    canvas.fillRoundedRect(card, raster::Color{0xFFF7F2FA});
  }
}

void drawLines(raster::Canvas& canvas, const std::vector<text::Paragraph>& lines,
               text::GlyphCache& cache) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const float x = static_cast<float>(i / kLinesPerColumn) * kColumnWidth + 4;
    const float y = static_cast<float>(i % kLinesPerColumn) * kLineStep;
    lines[i].paint(canvas, {x, y}, cache);
  }
}

// One whole frame: the background, the cards, then the text over them.
void drawFrame(raster::Bitmap& frame, const std::vector<text::Paragraph>& lines,
               text::GlyphCache& cache) {
  // The bitmap is reused across iterations, so it is cleared first; otherwise the previous frame
  // would still show under this one.
  frame.fill(raster::Color{0xFFFFFFFF});
  raster::Canvas canvas(frame);
  drawCards(canvas);
  drawLines(canvas, lines, cache);
}

// Both the glyph cache and the layout are built inside the loop, so every iteration pays for
// shaping and for rasterising every glyph.
void BM_FrameCold(benchmark::State& state) {
  raster::Bitmap frame(kWidth, kHeight);
  resources();
  for (auto _ : state) {
    text::GlyphCache cache;
    drawFrame(frame, layOutLines(), cache);
    benchmark::DoNotOptimize(frame.data());
  }
}
BENCHMARK(BM_FrameCold)->Unit(benchmark::kMillisecond);

void BM_FrameWarm(benchmark::State& state) {
  raster::Bitmap frame(kWidth, kHeight);
  const std::vector<text::Paragraph> lines = layOutLines();
  // Only the text is drawn here, outside the timed loop; that is enough to fill the cache, and the
  // cards draw no glyphs.
  text::GlyphCache cache;
  {
    raster::Canvas canvas(frame);
    drawLines(canvas, lines, cache);
  }
  const std::size_t warmUpMisses = cache.misses();
  for (auto _ : state) {
    drawFrame(frame, lines, cache);
    benchmark::DoNotOptimize(frame.data());
  }
  // Misses of the timed frames only (the warm-up frame fills the cache): 0 when every glyph hits.
  state.counters["glyph_misses"] = static_cast<double>(cache.misses() - warmUpMisses);
  state.counters["warm_up_misses"] = static_cast<double>(warmUpMisses);
}
BENCHMARK(BM_FrameWarm)->Unit(benchmark::kMillisecond);

// The parts on their own, to see where a frame's time goes.
void BM_TextCold(benchmark::State& state) {
  raster::Bitmap frame(kWidth, kHeight);
  resources();
  for (auto _ : state) {
    frame.fill(raster::Color{0xFFFFFFFF});
    raster::Canvas canvas(frame);
    text::GlyphCache cache;
    drawLines(canvas, layOutLines(), cache);
    benchmark::DoNotOptimize(frame.data());
  }
}
BENCHMARK(BM_TextCold)->Unit(benchmark::kMillisecond);

// With no warm-up pass, the first timed iteration is the one that fills the cache.
void BM_TextWarm(benchmark::State& state) {
  raster::Bitmap frame(kWidth, kHeight);
  const std::vector<text::Paragraph> lines = layOutLines();
  text::GlyphCache cache;
  for (auto _ : state) {
    frame.fill(raster::Color{0xFFFFFFFF});
    raster::Canvas canvas(frame);
    drawLines(canvas, lines, cache);
    benchmark::DoNotOptimize(frame.data());
  }
}
BENCHMARK(BM_TextWarm)->Unit(benchmark::kMillisecond);

// Only layout is timed here; nothing is painted.
void BM_LayOutLines(benchmark::State& state) {
  resources();
  for (auto _ : state) {
    benchmark::DoNotOptimize(layOutLines());
  }
}
BENCHMARK(BM_LayOutLines)->Unit(benchmark::kMillisecond);

// No text at all: only the background fill and the 50 shadowed cards.
void BM_Cards(benchmark::State& state) {
  raster::Bitmap frame(kWidth, kHeight);
  for (auto _ : state) {
    frame.fill(raster::Color{0xFFFFFFFF});
    raster::Canvas canvas(frame);
    drawCards(canvas);
    benchmark::DoNotOptimize(frame.data());
  }
}
BENCHMARK(BM_Cards)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
