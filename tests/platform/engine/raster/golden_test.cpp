// Scenes compared with committed PNGs. JW_UPDATE_GOLDEN=1 rewrites the PNGs from the current
// output; look at every rewritten image before committing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/engine/raster/canvas.h"
#include "platform/engine/raster/png.h"
#include "tests/platform/engine/raster/pixels.h"

namespace jw::raster {
namespace {

// Every scene is drawn at 96×96, and the golden PNG must have the same size (checked after it is
// read).
constexpr int kSize = 96;
// Per channel; absorbs rounding differences between compilers and C libraries.
constexpr int kTolerance = 3;

constexpr Color kPrimary{0xFF6750A4};
constexpr Color kBlue{0xFF2196F3};
constexpr Color kRed{0xFFF44336};
constexpr Color kGreen{0xFF4CAF50};
constexpr Color kAmber{0xFFFFA000};
constexpr Color kInk{0xFF1D1B20};
constexpr Color kWhite{0xFFFFFFFF};
constexpr Color kBackground{0xFFF4F1F8};

// Covers uneven corner radii, a circle with a fractional center and radius, an ellipse, a star
// that crosses itself so the even-odd rule leaves its inner region unfilled, and a curved shape
// with a translucent fill.
void shapes(Canvas& c) {
  c.fillAll(kBackground);
  c.fillRoundedRect({{6, 6, 46, 40}, {14, 2, 0, 8}}, kPrimary);
  c.fillCircle({70.5f, 23.3f}, 17.2f, kRed);
  c.fillEllipse({6, 50, 46, 70}, kBlue);
  Path star;
  star.moveTo({70, 46}).lineTo({82, 88}).lineTo({52, 60}).lineTo({88, 60}).lineTo({58, 88});
  star.close();
  c.fillPath(star, kGreen, FillRule::evenOdd);
  Path bump;
  bump.moveTo({6, 92}).quadTo({26, 60}, {46, 92}).close();
  c.fillPath(bump, kAmber.withAlpha(200));
}

void strokes(Canvas& c) {
  c.fillAll(kBackground);
  // Half-pixel coordinates with width 1 put the line exactly on whole pixels: 6.5 ± 0.5 spans 6 to
  // 7.
  c.strokeRect({6.5f, 6.5f, 40.5f, 40.5f}, 1, kInk);
  c.strokeRoundedRect(RoundedRect::uniform({50, 6, 90, 40}, 10), 3, kPrimary);
  c.strokeCircle({24, 68}, 16, 4, kBlue);
  Path zigzag;
  zigzag.moveTo({50, 88}).lineTo({60, 54}).lineTo({72, 88}).lineTo({88, 56});
  c.strokePath(zigzag, {5, StrokeCap::round, StrokeJoin::miter, 4}, kRed.withAlpha(220));
  Path curve;
  curve.moveTo({50, 50}).cubicTo({60, 40}, {80, 60}, {90, 46});
  c.strokePath(curve, {1.5f, StrokeCap::butt, StrokeJoin::round, 4}, kInk);
}

// The first block clips three times without restoring. Each clip intersects the ones before it, so
// each fillAll covers a smaller area. The second block fills a card, then clips to the same
// rounded rect, so the translucent circle stays inside the card.
void clips(Canvas& c) {
  c.fillAll(kBackground);
  c.save();
  c.clipRoundedRect(RoundedRect::uniform({6, 6, 90, 50}, 16));
  c.fillAll(kBlue);
  c.clipRect({24.5f, 0, 72.25f, 96});
  c.fillAll(kGreen);
  c.clipRoundedRect(RoundedRect::uniform({36, 14, 60, 42}, 12));
  c.fillAll(kAmber);
  c.restore();
  c.save();
  c.fillRoundedRect(RoundedRect::uniform({6, 58, 90, 90}, 8), kWhite);
  c.clipRoundedRect(RoundedRect::uniform({6, 58, 90, 90}, 8));
  c.fillCircle({20, 66}, 40, kPrimary.withAlpha(60));
  c.restore();
}

// Each card gets two shadows with different blur and offset, stacked under the card's fill.
void shadows(Canvas& c) {
  c.fillAll(kBackground);
  const RoundedRect low = RoundedRect::uniform({10, 10, 86, 36}, 8);
  c.drawShadow(low, Color{0x33000000}, 1, {0, 1});
  c.drawShadow(low, Color{0x1F000000}, 2, {0, 2});
  c.fillRoundedRect(low, kWhite);
  const RoundedRect high = RoundedRect::uniform({14, 52, 82, 80}, 12);
  c.drawShadow(high, Color{0x33000000}, 4, {0, 4});
  c.drawShadow(high, Color{0x1F000000}, 8, {0, 8});
  c.fillRoundedRect(high, kWhite);
}

void layers(Canvas& c) {
  c.fillAll(kBackground);
  c.fillCircle({24, 26}, 18, kRed.withAlpha(128));
  c.fillCircle({46, 26}, 18, kBlue.withAlpha(128));
  c.saveLayer(0.5f);
  c.fillCircle({24, 70}, 18, kRed);
  c.fillCircle({46, 70}, 18, kBlue);
  c.restore();
  c.saveLayer({64, 8, 92, 88}, 0.6f);
  c.fillAll(kPrimary);
  c.saveLayer(0.5f);
  c.fillRect({70, 20, 86, 76}, kWhite);
  c.restore();
  c.restore();
}

void transformsAndImages(Canvas& c) {
  c.fillAll(kBackground);
  Bitmap checker(4, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      // setPixel takes premultiplied values, so each color is converted first.
      checker.setPixel(x, y, premultiply((x + y) % 2 ? kPrimary : kAmber.withAlpha(128)));
    }
  }
  // The 4×4 image is stretched to 32×32.
  c.drawImage(checker, {6, 6, 38, 38});
  c.save();
  c.translate(48, 6);
  c.scale(2, 1.5f);
  c.fillRoundedRect(RoundedRect::uniform({0, 0, 20, 20}, 5), kGreen);
  c.restore();
  AlphaMask ramp(84, 12);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 84; ++x) {
      // x × 255 / 83 goes from 0 at x = 0 to exactly 255 at x = 83.
      ramp.row(y)[x] = static_cast<std::uint8_t>(x * 255 / 83);
    }
  }
  c.fillMask(ramp.view(), {6, 50}, kInk);
  c.save();
  // The clip's bottom is 90, so it cuts the lower ramp, which spans y 80 to 92, and rounds the
  // corners of both ramps.
  c.clipRoundedRect(RoundedRect::uniform({6, 68, 90, 90}, 11));
  c.fillMask(ramp.view(), {6, 68}, kRed);
  c.fillMask(ramp.view(), {6, 80}, kBlue);
  c.restore();
}

struct Scene {
  const char* name;
  // name picks both the test's suffix and the PNG file name.
  void (*draw)(Canvas&);
};

class Golden : public ::testing::TestWithParam<Scene> {};

TEST_P(Golden, MatchesTheCommittedImage) {
  const Scene& scene = GetParam();
  Bitmap actual(kSize, kSize);
  {
    Canvas canvas(actual);
    scene.draw(canvas);
  }
  const std::filesystem::path file =
      std::filesystem::path(JW_RASTER_GOLDEN_DIR) / (std::string(scene.name) + ".png");
  const char* update = std::getenv("JW_UPDATE_GOLDEN");
  // Only exactly "1" rewrites. The test then returns, so an update run never fails on differences.
  if (update != nullptr && std::string(update) == "1") {
    ASSERT_TRUE(writePng(actual, file)) << file;
    return;
  }
  const auto expected = readPng(file);
  ASSERT_TRUE(expected.has_value()) << "no golden image " << file;
  ASSERT_EQ(expected->width(), kSize);
  ASSERT_EQ(expected->height(), kSize);
  // Every pixel is checked and the worst channel difference is reported, so one failure shows how
  // far the whole image is off.
  int mismatches = 0;
  int worst = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const int d = testing::channelDistance(actual.pixel(x, y), expected->pixel(x, y));
      worst = std::max(worst, d);
      mismatches += d > kTolerance ? 1 : 0;
    }
  }
  EXPECT_EQ(mismatches, 0) << scene.name << ": worst channel difference " << worst;
}

INSTANTIATE_TEST_SUITE_P(Raster, Golden,
                         ::testing::Values(Scene{"shapes", shapes}, Scene{"strokes", strokes},
                                           Scene{"clips", clips}, Scene{"shadows", shadows},
                                           Scene{"layers", layers},
                                           Scene{"transforms_images", transformsAndImages}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Png, RoundTripsPremultipliedPixels) {
  Bitmap b(3, 2);
  b.setPixel(0, 0, premultiply(Color{0xFF102030}));
  b.setPixel(1, 0, premultiply(Color{0x80FF8040}));
  // A nearly transparent pixel next to pixels left at 0 stresses the premultiplied round trip,
  // which is allowed 1 per channel.
  b.setPixel(2, 1, premultiply(Color{0x01FFFFFF}));
  const auto back = decodePng(encodePng(b));
  ASSERT_TRUE(back.has_value());
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      EXPECT_LE(testing::channelDistance(back->pixel(x, y), b.pixel(x, y)), 1) << x << "," << y;
    }
  }
  // Begins like a PNG signature but is cut short, so decoding must fail.
  const std::uint8_t junk[] = {0x89, 'P', 'N', 'G', 1, 2, 3};
  EXPECT_FALSE(decodePng(junk).has_value());
}

}  // namespace
}  // namespace jw::raster
