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
  EXPECT_EQ(canvas.deviceClipBounds(), (IRect{5, 2, 8, 8}));
  canvas.fillAll(kRed);
  canvas.restore();
  EXPECT_EQ(canvas.deviceClipBounds(), (IRect{2, 2, 8, 8}));
  canvas.fillRect({0, 0, 10, 1.5f}, kBlue);  // outside the clip: nothing
  canvas.restore();
  canvas.fillRect({0, 9, 10, 10}, kBlue);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      std::uint32_t expected = 0;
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
  canvas.clipRoundedRect({{0, 0, 1, 0.5f}, {0, 0, 0, 0}});
  canvas.fillAll(kWhite);
  EXPECT_NEAR(alphaAt(b, 0, 0), 64, 2);
}

TEST(CanvasClip, RoundedClipCutsCornersOfEveryDrawing) {
  Bitmap b(40, 40);
  Canvas canvas(b);
  canvas.clipRoundedRect(RoundedRect::uniform({0, 0, 40, 40}, 20));
  canvas.fillRect({0, 0, 40, 40}, kWhite);
  const std::uint8_t glyph[4] = {255, 255, 255, 255};
  canvas.fillMask({glyph, 2, 2, 2}, {0, 0}, kRed);
  canvas.drawShadow(RoundedRect::uniform({0, 0, 40, 40}, 0), kBlue, 2, {0, 0});
  EXPECT_EQ(b.pixel(0, 0), 0u);
  EXPECT_EQ(b.pixel(39, 39), 0u);
  EXPECT_EQ(alphaAt(b, 20, 20), 255);
  EXPECT_GE(alphaAt(b, 20, 0), 240);
}

TEST(CanvasClip, QuickRejectFollowsTransformAndClip) {
  Bitmap b(100, 100);
  Canvas canvas(b);
  canvas.clipRect({10, 10, 50, 50});
  canvas.translate(40, 0);
  EXPECT_FALSE(canvas.quickReject({0, 20, 5, 25}));
  EXPECT_TRUE(canvas.quickReject({10, 20, 15, 25}));
  EXPECT_TRUE(canvas.quickReject({0, 60, 5, 65}));
}

TEST(CanvasLayer, OverlapsInsideALayerDoNotAddUp) {
  Bitmap b(4, 1);
  Canvas canvas(b);
  canvas.saveLayer(0.5f);
  canvas.fillRect({0, 0, 3, 1}, kRed);
  canvas.fillRect({1, 0, 4, 1}, kBlue);
  EXPECT_EQ(b.pixel(1, 0), 0u);  // nothing reaches the target before the restore
  canvas.restore();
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
  canvas.saveLayer({0, 0, 1, 1}, 0.5f);
  canvas.fillAll(Color{0xFF000000});
  canvas.restore();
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
