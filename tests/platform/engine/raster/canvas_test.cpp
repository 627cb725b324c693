#include "platform/engine/raster/canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

#include "tests/platform/engine/raster/pixels.h"

namespace jw::raster {
namespace {

using testing::alphaAt;
using testing::channelDistance;
using testing::hex;

constexpr Color kWhite{0xFFFFFFFF};

TEST(CanvasBlending, SourceOverOfKnownColours) {
  struct Case {
    Color below;
    Color above;
    std::uint32_t expected;  // premultiplied 0xAARRGGBB
  };
  const Case cases[] = {
      {Color{0xFF0000FF}, Color{0x80FF0000}, 0xFF80007F},  // half red over blue
      {Color{0xFF0000FF}, Color{0xFFFF0000}, 0xFFFF0000},  // opaque replaces
      {Color{0xFF0000FF}, Color{0x00FF0000}, 0xFF0000FF},  // transparent leaves as is
      {Color{0x00000000}, Color{0x80FF0000}, 0x80800000},  // onto transparent: premultiplied
      {Color{0x80FFFFFF}, Color{0x80000000}, 0xC0404040},  // translucent over translucent
  };
  for (const Case& c : cases) {
    Bitmap b(1, 1);
    Canvas canvas(b);
    canvas.fillRect({0, 0, 1, 1}, c.below);
    canvas.fillRect({0, 0, 1, 1}, c.above);
    EXPECT_LE(channelDistance(b.pixel(0, 0), c.expected), 1)
        << hex(c.above.argb) << " over " << hex(c.below.argb) << " gave " << hex(b.pixel(0, 0));
  }
}

TEST(CanvasBlending, PremultiplyRoundTrips) {
  for (std::uint32_t a : {0u, 1u, 64u, 128u, 255u}) {
    const Color c = Color::fromArgb(static_cast<std::uint8_t>(a), 200, 100, 50);
    const std::uint32_t p = premultiply(c);
    EXPECT_EQ(p >> 24, a);
    if (a == 255) {
      EXPECT_EQ(unpremultiply(p), c);
    }
    if (a >= 128) {
      EXPECT_LE(channelDistance(unpremultiply(p).argb, c.argb), 2);
    }
  }
}

// Coverage of pixel (0, 0) for shapes that cover a known part of it, through both the rect path
// and the general path filler.
TEST(CanvasCoverage, PartlyCoveredPixelsGetTheirArea) {
  struct Case {
    Rect rect;
    float area;
  };
  const Case cases[] = {
      {{0, 0, 0.5f, 1}, 0.5f},     {{0.25f, 0, 0.75f, 1}, 0.5f}, {{0, 0, 1, 0.25f}, 0.25f},
      {{0.5f, 0.5f, 2, 2}, 0.25f}, {{0, 0, 1, 1}, 1.f},          {{-1, -1, 0.1f, 3}, 0.1f},
      {{0, 0.5f, 0.5f, 1}, 0.25f},
  };
  for (const Case& c : cases) {
    Bitmap rect(2, 2);
    Canvas(rect).fillRect(c.rect, kWhite);
    Bitmap path(2, 2);
    Canvas(path).fillPath(Path().addRect(c.rect), kWhite);
    const int expected = static_cast<int>(std::lround(c.area * 255));
    EXPECT_NEAR(alphaAt(rect, 0, 0), expected, 1) << c.rect.left << "," << c.rect.right;
    EXPECT_NEAR(alphaAt(path, 0, 0), expected, 2) << c.rect.left << "," << c.rect.right;
  }
}

TEST(CanvasCoverage, DiagonalEdgeHalvesPixels) {
  Bitmap b(4, 4);
  Path triangle;
  triangle.moveTo({0, 0}).lineTo({4, 4}).lineTo({0, 4}).close();
  Canvas(b).fillPath(triangle, kWhite);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(alphaAt(b, i, i), 128, 3) << i;
    if (i > 0) {
      EXPECT_EQ(alphaAt(b, i - 1, i), 255);
      EXPECT_EQ(alphaAt(b, i, i - 1), 0);
    }
  }
}

TEST(CanvasCoverage, CircleCoversItsArea) {
  for (float radius : {3.f, 10.5f, 30.f}) {
    Bitmap b(64, 64);
    Canvas(b).fillCircle({32.3f, 31.7f}, radius, kWhite);
    double sum = 0;
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        sum += alphaAt(b, x, y) / 255.0;
      }
    }
    // On average the edge lies within 1/20 pixel of the true circle.
    EXPECT_NEAR(sum, std::numbers::pi * radius * radius, 0.05 * 2 * std::numbers::pi * radius)
        << radius;
    EXPECT_EQ(alphaAt(b, 32, 32), 255);
    EXPECT_EQ(alphaAt(b, 0, 0), 0);
  }
}

TEST(CanvasCoverage, FillRulesDifferOnOverlaps) {
  // Two squares wound the same way, one inside the other.
  Path nested;
  nested.addRect({0, 0, 12, 12}).addRect({4, 4, 8, 8});
  // The same inner square wound the other way.
  Path reversed;
  reversed.addRect({0, 0, 12, 12});
  reversed.moveTo({4, 4}).lineTo({4, 8}).lineTo({8, 8}).lineTo({8, 4}).close();
  struct Case {
    const Path& path;
    FillRule rule;
    bool centreFilled;
  };
  const Case cases[] = {
      {nested, FillRule::nonZero, true},
      {nested, FillRule::evenOdd, false},
      {reversed, FillRule::nonZero, false},
      {reversed, FillRule::evenOdd, false},
  };
  for (const Case& c : cases) {
    Bitmap b(12, 12);
    Canvas(b).fillPath(c.path, kWhite, c.rule);
    EXPECT_EQ(alphaAt(b, 6, 6), c.centreFilled ? 255 : 0);
    EXPECT_EQ(alphaAt(b, 1, 1), 255);
  }
}

// Rows crossed only by vertical edges are worked out once and repeated while the same edges
// cross them; each step of this staircase changes them, one split side (at y = 8) does not.
TEST(CanvasCoverage, StraightSidedRowsFollowEveryStep) {
  Path stairs;
  stairs.moveTo({0, 0})
      .lineTo({10.5f, 0})
      .lineTo({10.5f, 3})
      .lineTo({4.5f, 3})
      .lineTo({4.5f, 6})
      .lineTo({7.5f, 6})
      .lineTo({7.5f, 8})
      .lineTo({7.5f, 12})
      .lineTo({0, 12})
      .close();
  Bitmap b(12, 12);
  Canvas(b).fillPath(stairs, kWhite);
  for (int y = 0; y < 12; ++y) {
    const float right = y < 3 ? 10.5f : y < 6 ? 4.5f : 7.5f;
    for (int x = 0; x < 12; ++x) {
      const int expected = x + 1 <= right ? 255 : x < right ? 128 : 0;
      EXPECT_NEAR(alphaAt(b, x, y), expected, 1) << x << "," << y;
    }
  }
}

TEST(CanvasCoverage, CurvesStayWithinTheirHull) {
  // A quadratic bulge reaches half-way to its control point.
  Bitmap b(40, 40);
  Path p;
  p.moveTo({0, 40}).quadTo({20, 0}, {40, 40}).close();
  Canvas(b).fillPath(p, kWhite);
  EXPECT_EQ(alphaAt(b, 20, 21), 255);
  EXPECT_EQ(alphaAt(b, 20, 18), 0);
  // A cubic with the same span: x(t) and y(t) at t = 1/2 give its top at y = 10.
  Bitmap c(40, 40);
  Path q;
  q.moveTo({0, 40}).cubicTo({0, 0}, {40, 0}, {40, 40}).close();
  Canvas(c).fillPath(q, kWhite);
  EXPECT_EQ(alphaAt(c, 20, 11), 255);
  EXPECT_EQ(alphaAt(c, 20, 9), 0);
}

TEST(CanvasCoverage, RoundedCornersAreCutAndPerCorner) {
  Bitmap b(40, 40);
  Canvas(b).fillRoundedRect({{0, 0, 40, 40}, {16, 0, 4, 0}}, kWhite);
  EXPECT_EQ(alphaAt(b, 0, 0), 0);     // rounded top left
  EXPECT_EQ(alphaAt(b, 39, 0), 255);  // square top right
  EXPECT_EQ(alphaAt(b, 39, 39), 0);   // small rounding bottom right
  EXPECT_EQ(alphaAt(b, 37, 37), 255);
  EXPECT_EQ(alphaAt(b, 0, 39), 255);  // square bottom left
  EXPECT_EQ(alphaAt(b, 3, 3), 0);     // inside the 16-unit corner's cut
  EXPECT_EQ(alphaAt(b, 6, 6), 255);
}

TEST(CanvasCoverage, OversizedRadiiMakeAStadium) {
  Bitmap a(60, 20);
  Canvas(a).fillRoundedRect(RoundedRect::uniform({0, 0, 60, 20}, 100), kWhite);
  Bitmap b(60, 20);
  Canvas(b).fillRoundedRect(RoundedRect::uniform({0, 0, 60, 20}, 10), kWhite);
  EXPECT_EQ(a, b);
}

TEST(CanvasTransform, TranslateAndScaleMapLogicalToDevice) {
  Bitmap b(20, 20);
  Canvas canvas(b);
  canvas.translate(2, 3);
  canvas.scale(2, 3);
  canvas.translate(1, 1);
  canvas.fillRect({0, 0, 2, 2}, kWhite);  // device [4, 8) x [6, 12)
  EXPECT_EQ(canvas.transform().map({0, 0}), (Point{4, 6}));
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      const bool inside = x >= 4 && x < 8 && y >= 6 && y < 12;
      ASSERT_EQ(alphaAt(b, x, y), inside ? 255 : 0) << x << "," << y;
    }
  }
}

TEST(CanvasTransform, SaveAndRestoreTheTransform) {
  Bitmap b(4, 4);
  Canvas canvas(b);
  canvas.save();
  canvas.scale(2, 2);
  canvas.save();
  canvas.translate(1, 1);
  EXPECT_EQ(canvas.saveCount(), 2);
  canvas.restore();
  EXPECT_EQ(canvas.transform(), (Transform{2, 2, 0, 0}));
  canvas.restore();
  canvas.restore();  // unmatched: ignored
  EXPECT_EQ(canvas.transform(), Transform{});
  EXPECT_EQ(canvas.saveCount(), 0);
}

TEST(CanvasMask, BlitsAtTheNearestDevicePixelAndClipsToTheTarget) {
  const std::uint8_t data[] = {255, 128, 0, 64};  // 2 x 2
  const MaskView mask{data, 2, 2, 2};
  Bitmap b(3, 3);
  Canvas canvas(b);
  canvas.scale(2, 2);
  canvas.fillMask(mask, {0.4f, 0.3f}, kWhite);  // device (0.8, 0.6) -> (1, 1)
  EXPECT_EQ(b.pixel(1, 1), 0xFFFFFFFFu);
  EXPECT_EQ(alphaAt(b, 2, 1), 128);
  EXPECT_EQ(alphaAt(b, 1, 2), 0);
  EXPECT_EQ(alphaAt(b, 2, 2), 64);
  EXPECT_EQ(alphaAt(b, 0, 0), 0);
  // Partly and wholly outside the bitmap: only the visible part is drawn.
  Bitmap edge(2, 2);
  Canvas e(edge);
  e.fillMask(mask, {-1, -1}, kWhite);
  e.fillMask(mask, {1000, 5}, kWhite);
  e.fillMask(mask, {-1000, -1000}, kWhite);
  EXPECT_EQ(alphaAt(edge, 0, 0), 64);
  EXPECT_EQ(alphaAt(edge, 1, 0), 0);
}

TEST(CanvasImage, ScalesWithFilteringAndKeepsOpaqueCentres) {
  Bitmap image(2, 1);
  image.setPixel(0, 0, premultiply(Color{0xFFFF0000}));
  image.setPixel(1, 0, premultiply(Color{0xFF0000FF}));
  Bitmap b(8, 2);
  Canvas(b).drawImage(image, {0, 0, 8, 2});
  EXPECT_EQ(b.pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(b.pixel(7, 1), 0xFF0000FFu);
  const Color middle = unpremultiply(b.pixel(4, 0));
  EXPECT_EQ(middle.alpha(), 255);
  EXPECT_GT(middle.blue(), 100);
  EXPECT_GT(middle.red(), 40);
  // Pixel-aligned one-to-one drawing copies.
  Bitmap copy(2, 1);
  Canvas(copy).drawImage(image, {0, 0, 2, 1});
  EXPECT_EQ(copy, image);
}

// Nothing here may crash, read or write out of bounds, or hit undefined behaviour.
TEST(CanvasRobustness, AbsurdInputsDrawNothingOrStayInBounds) {
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  constexpr float inf = std::numeric_limits<float>::infinity();
  Bitmap b(16, 16);
  Canvas canvas(b);
  canvas.fillRect({nan, 0, 4, 4}, kWhite);
  canvas.fillRect({-inf, -inf, inf, inf}, Color{0x01000000});
  canvas.fillRect({-1e30f, 2, 1e30f, 3}, kWhite);
  canvas.fillCircle({nan, nan}, 4, kWhite);
  canvas.fillCircle({8, 8}, 1e30f, Color{0x01000000});
  canvas.fillRoundedRect(RoundedRect::uniform({0, 0, 16, 16}, nan), kWhite);
  canvas.fillPath(Path().moveTo({0, 0}).lineTo({1e38f, 1}).lineTo({0, 1e-38f}).close(), kWhite);
  canvas.strokePath(Path().moveTo({1, 1}).lineTo({1, 1}), {2, StrokeCap::round}, kWhite);
  canvas.strokePath(Path().moveTo({1, 1}).lineTo({5, 5}), {nan}, kWhite);
  canvas.drawShadow(RoundedRect::uniform({0, 0, 1e9f, 1e9f}, 1e8f), Color{0x40000000}, 8, {0, 0});
  canvas.drawShadow(RoundedRect::uniform({0, 0, 8, 8}, 2), Color{0x40000000}, inf, {nan, 0});
  canvas.drawImage(Bitmap(2, 2), {nan, 0, 4, 4});
  canvas.drawImage(Bitmap(), {0, 0, 4, 4});
  canvas.clipRect({nan, 0, 1, 1});
  canvas.fillAll(kWhite);
  canvas.scale(0, 0);
  canvas.fillRect({0, 0, 4, 4}, kWhite);
  // Transforms that overflow to infinity on the way to device space.
  Bitmap untouched(16, 16);
  Canvas huge(untouched);
  huge.scale(1e30f, 1e30f);
  huge.translate(1e30f, -1e30f);
  huge.fillPath(Path().addCircle({1, 1}, 1), kWhite);
  huge.strokePath(Path().moveTo({0, 0}).lineTo({1, 1}), {1}, kWhite);
  huge.drawShadow(RoundedRect::uniform({0, 0, 1, 1}, 0.5f), kWhite, 1, {0, 0});
  huge.clipRoundedRect(RoundedRect::uniform({0, 0, 1, 1}, 0.5f));
  huge.fillAll(kWhite);
  EXPECT_EQ(untouched, Bitmap(16, 16));
}

// Device coordinates far beyond any int (here about 2e14) are clamped before they become
// pixel positions, on either side of the target; what reaches the target is still drawn.
TEST(CanvasRobustness, FarOffCoordinatesAreClampedBeforeBecomingIntegers) {
  constexpr float kFar = 3.52f * 5.77e13f;
  struct Placement {
    const char* name;
    float scale;
    float offset;
    // Whether the shapes around the origin, so scaled, cover the whole target.
    bool covers;
    // Where the shapes are drawn, in scaled units.
    float shift = 0;
  };
  const Placement placements[] = {
      {"huge", kFar, 0, true},
      {"huge, mirrored", -kFar, 0, true},
      {"far below and right", 1, kFar, false},
      {"far above and left", 1, -kFar, false},
      {"huge, below and right", kFar, 0, false, 10},
      {"huge, above and left", kFar, 0, false, -10},
  };
  struct Drawing {
    const char* name;
    std::function<void(Canvas&)> draw;
    // Masks are never scaled, and shadows of shapes that large are not drawn.
    bool scales = true;
  };
  const Drawing drawings[] = {
      {"stroked rect",
       [](Canvas& k) {
         k.strokeRect({0, 0, 1, 1}, 1, kWhite);
       }},
      {"rect",
       [](Canvas& k) {
         k.fillRect({-1, -1, 1, 1}, kWhite);
       }},
      {"rounded rect",
       [](Canvas& k) {
         k.fillRoundedRect(RoundedRect::uniform({-1, -1, 1, 1}, 0.1f), kWhite);
       }},
      {"stroked rounded rect",
       [](Canvas& k) {
         k.strokeRoundedRect(RoundedRect::uniform({0, 0, 1, 1}, 0.1f), 1, kWhite);
       }},
      {"circle",
       [](Canvas& k) {
         k.fillCircle({0, 0}, 2, kWhite);
       }},
      {"stroked circle",
       [](Canvas& k) {
         k.strokeCircle({0, 0}, 1, 2, kWhite);
       }},
      {"path",
       [](Canvas& k) {
         k.fillPath(Path().addRect({-1, -1, 1, 1}), kWhite);
       }},
      {"stroked path",
       [](Canvas& k) {
         k.strokePath(Path().moveTo({-1, 0}).lineTo({1, 0}), {2, StrokeCap::square}, kWhite);
       }},
      {"image",
       [](Canvas& k) {
         Bitmap image(2, 2);
         image.fill(kWhite);
         k.drawImage(image, {-1, -1, 1, 1});
       }},
      {"rounded clip",
       [](Canvas& k) {
         k.clipRoundedRect(RoundedRect::uniform({-1, -1, 1, 1}, 0.1f));
         k.fillAll(kWhite);
       }},
      {"clip and layer",
       [](Canvas& k) {
         k.clipRect({-1, -1, 1, 1});
         k.saveLayer({-1, -1, 1, 1}, 1);
         k.fillAll(kWhite);
         k.restore();
       }},
      {"shadow",
       [](Canvas& k) {
         k.drawShadow(RoundedRect::uniform({-1, -1, 1, 1}, 0.1f), kWhite, 0, {});
       },
       false},
      {"mask",
       [](Canvas& k) {
         static const std::uint8_t full[4] = {255, 255, 255, 255};
         k.fillMask({full, 2, 2, 2}, {0, 0}, kWhite);
       },
       false},
  };
  const Bitmap blank(8, 8);
  for (const Placement& p : placements) {
    for (const Drawing& d : drawings) {
      Bitmap b(8, 8);
      Canvas canvas(b);
      canvas.translate(p.offset, p.offset);
      canvas.scale(p.scale, p.scale);
      canvas.translate(p.shift, p.shift);
      d.draw(canvas);
      if (!p.covers) {
        EXPECT_EQ(b, blank) << p.name << ": " << d.name;
      } else if (d.scales) {
        EXPECT_TRUE(
            std::all_of(b.row(0), b.row(0) + 64, [](std::uint32_t v) { return v == 0xFFFFFFFFu; }))
            << p.name << ": " << d.name;
      }
    }
  }
}

}  // namespace
}  // namespace jw::raster
