/*
 * Checks how Canvas clips and layers affect the pixels it writes into a Bitmap. Nested rectangle
 * and rounded clips intersect, and restore brings back the outer clip. Clip edges that fall inside
 * a pixel give partial alpha, and two soft clips multiply their coverage. quickReject tests rects
 * through the current transform against the device clip. saveLayer collects drawing in its own
 * pixels and composites them with its opacity at restore or when the Canvas is destroyed. Pixels
 * are read back as 32-bit premultiplied ARGB values.
 */
#include <gtest/gtest.h>

#include "platform/engine/raster/canvas.h"
#include "tests/platform/engine/raster/pixels.h"

namespace jw::raster {
namespace {

using testing::alphaAt;
using testing::channelDistance;

constexpr Color kWhite{0xFFFFFFFF};
constexpr Color kRed{0xFFFF0000};
constexpr Color kBlue{0xFF0000FF};

TEST(CanvasClip, NestedClipsIntersectAndRestoreUnwinds) {
  Bitmap b(10, 10);
  Canvas canvas(b);
  canvas.save();
  canvas.clipRect({2, 2, 8, 8});
  canvas.save();
  canvas.clipRect({5, 0, 10, 10});
  // Intersecting {2,2,8,8} with {5,0,10,10} keeps the larger left and top and the smaller right
  // and bottom, which gives {5,2,8,8}.
  EXPECT_EQ(canvas.deviceClipBounds(), (IRect{5, 2, 8, 8}));
  canvas.fillAll(kRed);
  canvas.restore();
  EXPECT_EQ(canvas.deviceClipBounds(), (IRect{2, 2, 8, 8}));
  // Rows 0 and 1 lie above the restored clip's top of 2, so the loop below expects them to stay 0.
  canvas.fillRect({0, 0, 10, 1.5f}, kBlue);  // outside the clip: nothing
  canvas.restore();
  // After the second restore no clip is left, so the blue reaches all ten columns of row 9.
  canvas.fillRect({0, 9, 10, 10}, kBlue);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      std::uint32_t expected = 0;
      // Red appears only where both clips held during fillAll, so pixels inside only the outer
      // clip stay 0.
      if (x >= 5 && x < 8 && y >= 2 && y < 8) {
        expected = 0xFFFF0000;
      } else if (y == 9) {
        expected = 0xFF0000FF;
      }
      ASSERT_EQ(b.pixel(x, y), expected) << x << "," << y;
    }
  }
}

TEST(CanvasClip, ClipEdgesInsidePixelsAreAntiAliased) {
  Bitmap b(4, 1);
  Canvas canvas(b);
  // The clip covers half of pixel 0 (0.5 to 1), all of pixel 1, a quarter of pixel 2 (2 to 2.25)
  // and none of pixel 3, which gives alphas of about 128, 255, 64 and 0.
  canvas.clipRect({0.5f, 0, 2.25f, 1});
  canvas.fillAll(kWhite);
  EXPECT_NEAR(alphaAt(b, 0, 0), 128, 1);
  EXPECT_EQ(alphaAt(b, 1, 0), 255);
  EXPECT_NEAR(alphaAt(b, 2, 0), 64, 1);
  EXPECT_EQ(alphaAt(b, 3, 0), 0);
}

TEST(CanvasClip, NestedSoftClipsMultiply) {
  // Two half-covering clips over one pixel leave a quarter.
  Bitmap b(1, 1);
  Canvas canvas(b);
  canvas.clipRect({0, 0, 0.5f, 1});
  // With zero radii this clip covers the top half, and the first clip covers the left half, so
  // coverage is 0.5 × 0.5 = 0.25, an alpha of about 64. Each step rounds, which is why the
  // tolerance is 2.
  canvas.clipRoundedRect({{0, 0, 1, 0.5f}, {0, 0, 0, 0}});
  canvas.fillAll(kWhite);
  EXPECT_NEAR(alphaAt(b, 0, 0), 64, 2);
}

TEST(CanvasClip, RoundedClipCutsCornersOfEveryDrawing) {
  Bitmap b(40, 40);
  Canvas canvas(b);
  // A radius of 20 on a 40×40 rect makes a circle, so the corner pixels lie outside it and the
  // middle of each edge lies inside.
  canvas.clipRoundedRect(RoundedRect::uniform({0, 0, 40, 40}, 20));
  canvas.fillRect({0, 0, 40, 40}, kWhite);
  const std::uint8_t glyph[4] = {255, 255, 255, 255};
  // The opaque mask sits in the top-left corner, which the clip removes completely.
  canvas.fillMask({glyph, 2, 2, 2}, {0, 0}, kRed);
  // The blurred shadow spreads past the rect, and the clip must cut it at the corners too.
  canvas.drawShadow(RoundedRect::uniform({0, 0, 40, 40}, 0), kBlue, 2, {0, 0});
  EXPECT_EQ(b.pixel(0, 0), 0u);
  EXPECT_EQ(b.pixel(39, 39), 0u);
  EXPECT_EQ(alphaAt(b, 20, 20), 255);
  EXPECT_GE(alphaAt(b, 20, 0), 240);
}

// A fill under a soft clip gives, pixel for pixel, the clip shape's own coverage: the inside,
// drawn without the mask, must hold only pixels the shape covers whole.
// (The shape is filled as a path: rectangles filled as such are measured more finely.)
TEST(CanvasClip, DrawingUnderASoftClipMatchesTheShapesCoverage) {
  struct Case {
    const char* name;
    RoundedRect shape;
    float scale;
    bool nested;  // inside a fractional rectangle clip too
  };
  // The cases cover fractional edges, uneven radii, a 1.5 scale, a nested rectangle clip, and a
  // radius of 20 on a shape only 10.5 high.
  const Case cases[] = {
      {"fractional rectangle", {{3.3f, 2.6f, 40.7f, 30.2f}, {}}, 1, false},
      {"rectangle on whole pixels but one side", {{4, 3, 40, 30.5f}, {}}, 1, false},
      {"rounded, fractional", RoundedRect::uniform({2.4f, 1.7f, 41.2f, 33.9f}, 6.5f), 1, false},
      {"rounded, uneven corners", {{3, 2, 40, 34}, {1, 9, 4, 12}}, 1, false},
      {"rounded at 1.5", RoundedRect::uniform({2.2f, 1.3f, 27.1f, 22.4f}, 5), 1.5f, false},
      {"rounded in a rectangle", RoundedRect::uniform({2.4f, 1.7f, 41.2f, 33.9f}, 6.5f), 1, true},
      {"stadium", RoundedRect::uniform({5.5f, 6.25f, 38.5f, 16.75f}, 20), 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap clipped(48, 40);
    Bitmap filled(48, 40);
    Canvas under(clipped);
    Canvas shape(filled);
    // Both canvases get the same scale and the same optional rectangle clip, so the two bitmaps
    // differ only in soft clip versus path fill.
    for (Canvas* canvas : {&under, &shape}) {
      canvas->scale(c.scale, c.scale);
      if (c.nested) {
        canvas->clipRect({1.5f, 0.5f, 39.6f, 40});
      }
    }
    under.clipRoundedRect(c.shape);
    under.fillAll(kWhite);
    shape.fillPath(Path().addRoundedRect(c.shape), kWhite);
    for (int y = 0; y < clipped.height(); ++y) {
      for (int x = 0; x < clipped.width(); ++x) {
        ASSERT_LE(channelDistance(clipped.pixel(x, y), filled.pixel(x, y)), 1) << x << "," << y;
      }
    }
  }
}

TEST(CanvasClip, QuickRejectFollowsTransformAndClip) {
  Bitmap b(100, 100);
  Canvas canvas(b);
  canvas.clipRect({10, 10, 50, 50});
  canvas.translate(40, 0);
  // The clip stays at device x 10 to 50 while translate moves rects 40 to the right. {0,20,5,25}
  // lands at x 40 to 45, inside the clip. {10,...} lands at 50 to 55, which only touches the right
  // edge. y 60 to 65 lies below the bottom of 50.
  EXPECT_FALSE(canvas.quickReject({0, 20, 5, 25}));
  EXPECT_TRUE(canvas.quickReject({10, 20, 15, 25}));
  EXPECT_TRUE(canvas.quickReject({0, 60, 5, 65}));
}

TEST(CanvasLayer, OverlapsInsideALayerDoNotAddUp) {
  Bitmap b(4, 1);
  Canvas canvas(b);
  // This layer has no bounds and half opacity, and it covers the whole bitmap.
  canvas.saveLayer(0.5f);
  canvas.fillRect({0, 0, 3, 1}, kRed);
  // Inside the layer, blue replaces red at pixel 1, so the composite is half blue (0x80000080)
  // with no red mixed in.
  canvas.fillRect({1, 0, 4, 1}, kBlue);
  EXPECT_EQ(b.pixel(1, 0), 0u);  // nothing reaches the target before the restore
  canvas.restore();
  // Red at half opacity, premultiplied: alpha and red are both 0xFF × 0.5 ≈ 0x80.
  EXPECT_LE(channelDistance(b.pixel(0, 0), 0x80800000), 1);
  EXPECT_LE(channelDistance(b.pixel(1, 0), 0x80000080), 1);
  EXPECT_LE(channelDistance(b.pixel(3, 0), 0x80000080), 1);
}

TEST(CanvasLayer, NestedLayersMultiplyAndRespectTheClip) {
  Bitmap b(4, 1);
  Canvas canvas(b);
  canvas.fillAll(kWhite);
  canvas.clipRect({0, 0, 2, 1});
  canvas.saveLayer(0.5f);
  // The inner layer is bounded to pixel 0, so the fillAll below reaches only that pixel. There it
  // is scaled by both layers' 0.5.
  canvas.saveLayer({0, 0, 1, 1}, 0.5f);
  canvas.fillAll(Color{0xFF000000});
  canvas.restore();
  // The rect spans pixels 1 to 3, but the clip {0,0,2,1} keeps only pixel 1, which is composited
  // through the outer layer alone.
  canvas.fillRect({1, 0, 4, 1}, Color{0xFF000000});
  canvas.restore();
  EXPECT_LE(channelDistance(b.pixel(0, 0), 0xFFBFBFBF), 1);  // black at 25% over white
  EXPECT_LE(channelDistance(b.pixel(1, 0), 0xFF808080), 1);  // black at 50%
  EXPECT_EQ(b.pixel(2, 0), 0xFFFFFFFFu);                     // outside the clip
}

TEST(CanvasLayer, DestroyingTheCanvasCompositesOpenLayers) {
  Bitmap b(1, 1);
  {
    Canvas canvas(b);
    canvas.saveLayer(1);
    canvas.fillAll(kRed);
  }
  EXPECT_EQ(b.pixel(0, 0), 0xFFFF0000u);
}

}  // namespace
}  // namespace jw::raster
