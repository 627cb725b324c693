// Pixel comparisons of painted text against the PNG files in golden/. With JW_UPDATE_GOLDENS=1
// in the environment the tests write the files instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/engine/raster/canvas.h"
#include "platform/engine/raster/png.h"
#include "platform/engine/text/icon_names.h"
#include "platform/engine/text/paragraph.h"
#include "tests/platform/engine/text/text_fixture.h"

namespace jw::text {
namespace {

using testing::kUnlimited;
using testing::resources;

constexpr raster::Color kInk{0xFF1D1B20};
constexpr raster::Color kHint{0xFF79747E};
constexpr raster::Color kPrimary{0xFF6750A4};
constexpr raster::Color kFrame{0xFFE0E0E0};
// Pixels that may differ by more than two in some channel before the comparison fails.
constexpr int kDifferingPixelsAllowed = 4;

// A scene draws in logical units onto a canvas already scaled by the device-pixel ratio.
using Scene = std::function<void(raster::Canvas&, GlyphCache&)>;

// Lays out one single-style paragraph at the given width, paints it at (x, y) and returns its
// height, so scenes can stack paragraphs downwards.
float draw(raster::Canvas& canvas, GlyphCache& cache, float x, float y, const std::string& text,
           const TextStyle& style, ParagraphStyle paragraphStyle = {}, float width = kUnlimited) {
  Paragraph p(resources(), std::move(paragraphStyle));
  p.addText(text, style);
  p.layout(width);
  p.paint(canvas, {x, y}, cache);
  return p.height();
}

TextStyle styled(float size, raster::Color color = kInk) {
  TextStyle s;
  s.fontSize = size;
  s.color = color;
  return s;
}

void typeScene(raster::Canvas& canvas, GlyphCache& cache) {
  float y = 4;
  for (const float size : {11.f, 12.f, 14.f, 16.f, 22.f, 28.f}) {
    y += draw(canvas, cache, 6, y, "Notes 3:05\u202FPM ag", styled(size));
  }
  TextStyle medium = styled(16);
  medium.weight = FontWeight::medium;
  TextStyle bold = styled(16, kPrimary);
  bold.weight = FontWeight::bold;
  TextStyle italic = styled(16, kHint);
  italic.italic = true;
  TextStyle struck = styled(16, kHint);
  struck.lineThrough = true;
  TextStyle spaced = styled(12);
  spaced.letterSpacing = 1.5f;
  // Four styles in one paragraph share one line.
  Paragraph mixed(resources());
  mixed.addText("Medium ", medium);
  mixed.addText("Bold ", bold);
  mixed.addText("Drop here ", italic);
  mixed.addText("milk", struck);
  mixed.layout(kUnlimited);
  mixed.paint(canvas, {6, y}, cache);
  y += mixed.height();
  // The symbols and arrow may need glyphs from fonts other than the text face.
  draw(canvas, cache, 6, y, "ACCOUNT \u266B \u2318 \u2192", spaced);
}

// Ten 24-unit icons at 28-unit steps, then a small icon followed by text within one paragraph, so
// both shapes sit on a shared line.
void iconScene(raster::Canvas& canvas, GlyphCache& cache) {
  const Icon row[] = {icons::push_pin,          icons::push_pin_outlined,
                      icons::task_alt,          icons::folder_outlined,
                      icons::settings_outlined, icons::note_outlined,
                      icons::check_box,         icons::check_box_outline_blank,
                      icons::delete_outline,    icons::alarm};
  float x = 4;
  for (const Icon icon : row) {
    Paragraph p(resources());
    p.addIcon(icon, styled(24, kPrimary));
    p.layout(kUnlimited);
    p.paint(canvas, {x, 4}, cache);
    x += 28;
  }
  Paragraph small(resources());
  small.addIcon(icons::alarm, styled(16, kHint));
  small.addText(" Mar 7 3:05\u202FPM", styled(12, kHint));
  small.layout(kUnlimited);
  small.paint(canvas, {4, 34}, cache);
}

void ellipsisScene(raster::Canvas& canvas, GlyphCache& cache) {
  constexpr float kWidth = 150;
  const std::string text = "Remove from pipeline and take the note off the board";
  // The grey band shows the 150-unit width the paragraphs below are laid out in.
  canvas.fillRect({4, 0, 4 + kWidth, 120}, kFrame);
  ParagraphStyle one;
  one.maxLines = 1;
  one.ellipsis = "\u2026";
  float y = 2;
  y += draw(canvas, cache, 4, y, text, styled(14), one, kWidth);
  ParagraphStyle two = one;
  two.maxLines = 2;
  // The same text allowed two lines, so the ellipsis falls at the end of the second line.
  y += draw(canvas, cache, 4, y, text, styled(14), two, kWidth);
  TextStyle done = styled(14, kHint);
  done.lineThrough = true;
  y += draw(canvas, cache, 4, y, "Buy oat milk and bread for the week", done, one, kWidth);
  ParagraphStyle centred;
  centred.align = TextAlign::center;
  // The hard break gives two lines, each centred on its own.
  y += draw(canvas, cache, 4, y, "Failed to load:\nBad state: Not signed in", styled(12), centred,
            kWidth);
  ParagraphStyle right;
  right.align = TextAlign::right;
  draw(canvas, cache, 4, y, "12:00\u202FAM", styled(12), right, kWidth);
}

// The frame is sized in device pixels, rounded up: 300 × 200 at 1.25 is 375 × 250, and 290 × 54 at
// 1.5 is 435 × 81.
void expectMatchesGolden(const std::string& name, float width, float height, float ratio,
                         const Scene& scene) {
  raster::Bitmap frame(static_cast<int>(std::ceil(width * ratio)),
                       static_cast<int>(std::ceil(height * ratio)));
  frame.fill(raster::Color{0xFFFFFFFF});
  raster::Canvas canvas(frame);
  // Scaling first lets every scene use logical units at any ratio.
  canvas.scale(ratio, ratio);
  GlyphCache cache;
  scene(canvas, cache);

  const std::filesystem::path golden = std::filesystem::path(JW_TEST_GOLDEN_DIR) / (name + ".png");
  // Update mode writes the golden and skips the comparison.
  if (std::getenv("JW_UPDATE_GOLDENS") != nullptr) {
    ASSERT_TRUE(raster::writePng(frame, golden)) << golden;
    return;
  }
  const std::optional<raster::Bitmap> expected = raster::readPng(golden);
  // Without a golden, the test stops here and says how to make one.
  ASSERT_TRUE(expected.has_value()) << golden << " is missing: run with JW_UPDATE_GOLDENS=1";
  ASSERT_EQ(expected->width(), frame.width()) << name;
  ASSERT_EQ(expected->height(), frame.height()) << name;
  // Rounding may differ by a step between compilers; a misplaced or missing glyph changes far
  // more pixels by far more.
  int differing = 0;
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      const std::uint32_t a = frame.pixel(x, y);
      const std::uint32_t b = expected->pixel(x, y);
      // Checks all four 8-bit channels; the break counts a pixel once, however many of its
      // channels differ.
      for (int shift = 0; shift < 32; shift += 8) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) -
                     static_cast<int>((b >> shift) & 0xFF)) > 2) {
          ++differing;
          break;
        }
      }
    }
  }
  // On failure, saves this run's image to the temp directory so it can be compared with the
  // golden.
  if (differing > kDifferingPixelsAllowed) {
    const std::filesystem::path actual =
        std::filesystem::temp_directory_path() / ("jw-" + name + "-actual.png");
    raster::writePng(frame, actual);
    ADD_FAILURE() << name << ": " << differing << " pixels differ from " << golden
                  << "; this run's image: " << actual;
  }
}

// Each device-pixel ratio has its own golden, named by its percentage.
TEST(TextGolden, SizesWeightsAndStylesAtEachDevicePixelRatio) {
  for (const auto& [ratio, suffix] : {std::pair{1.0f, "100"}, std::pair{1.25f, "125"},
                                      std::pair{1.5f, "150"}, std::pair{2.0f, "200"}}) {
    expectMatchesGolden(std::string("type_") + suffix, 300, 200, ratio, typeScene);
  }
}

TEST(TextGolden, IconsInBothStyles) {
  expectMatchesGolden("icons_100", 290, 54, 1.0f, iconScene);
  expectMatchesGolden("icons_150", 290, 54, 1.5f, iconScene);
}

TEST(TextGolden, EllipsisLineThroughAndAlignment) {
  expectMatchesGolden("ellipsis_100", 160, 124, 1.0f, ellipsisScene);
  expectMatchesGolden("ellipsis_125", 160, 124, 1.25f, ellipsisScene);
}

}  // namespace
}  // namespace jw::text
