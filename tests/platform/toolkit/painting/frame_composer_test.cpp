#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/raster/bitmap.h"
#include "platform/engine/raster/display_list.h"
#include "platform/toolkit/painting/canvas.h"
#include "platform/toolkit/painting/frame_composer.h"

namespace jw::ui {
namespace {

constexpr Color kWhite{0xFFFFFFFF};
constexpr Color kRed{0xFFFF0000};
constexpr Color kBlue{0xFF0000FF};

// A window of 100 x 60 physical pixels: a white root holding a clipped, translated box layer.
class FrameComposerTest : public ::testing::Test {
 protected:
  void recordBox(Rect rect, Color color) {
    Canvas canvas(*box);
    canvas.fillRect(rect, color);
  }
  void recordRoot(Offset boxAt) {
    Canvas canvas(*root);
    canvas.fillRect({0, 0, 100, 60}, kWhite);
    canvas.save();
    canvas.translate(boxAt);
    canvas.clipRect({0, 0, 40, 40});
    canvas.drawLayer(box);
    canvas.restore();
  }
  raster::DisplayList decoded(const ComposedFrame& frame) {
    auto list = raster::DisplayList::fromBytes(frame.displayList);
    EXPECT_TRUE(list.has_value());
    return list ? *list : raster::DisplayList();
  }
  // Draws the frame as the engine would onto the previous picture, and checks that it equals
  // the whole frame drawn from scratch.
  void drawAndCompare(const ComposedFrame& frame) {
    const raster::DisplayList list = decoded(frame);
    if (frame.damage) {
      list.repaint(shown, frame.damage->intersected(shown.bounds()));
    } else {
      list.paint(shown);
    }
    raster::Bitmap whole(100, 60);
    list.paint(whole);
    EXPECT_EQ(shown, whole);
  }

  std::shared_ptr<Layer> root = std::make_shared<Layer>();
  std::shared_ptr<Layer> box = std::make_shared<Layer>();
  FrameComposer composer;
  raster::Bitmap shown{100, 60};
};

TEST_F(FrameComposerTest, AChangedLayerDamagesWhereItReachesNowAndReachedBefore) {
  recordBox({0, 0, 10, 10}, kRed);
  recordRoot({20, 10});
  const auto first = composer.compose(*root, true);
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->damage);
  drawAndCompare(*first);
  EXPECT_EQ(shown.pixel(25, 15), raster::premultiply(raster::Color{kRed.argb}));

  // Nothing recorded anew: no frame.
  EXPECT_FALSE(composer.compose(*root, false));

  // The box alone changes: the damage is its old square and its new one, within the clip.
  recordBox({20, 20, 60, 30}, kBlue);
  const auto second = composer.compose(*root, false);
  ASSERT_TRUE(second && second->damage);
  EXPECT_EQ(*second->damage, (raster::IRect{19, 9, 61, 41}));
  drawAndCompare(*second);
  EXPECT_EQ(shown.pixel(25, 15), raster::premultiply(raster::Color{kWhite.argb}));
  EXPECT_EQ(shown.pixel(45, 35), raster::premultiply(raster::Color{kBlue.argb}));
  EXPECT_EQ(shown.pixel(65, 35), raster::premultiply(raster::Color{kWhite.argb}));

  // The parent moves the unchanged box: the parent's whole reach is damaged.
  recordRoot({0, 0});
  const auto third = composer.compose(*root, false);
  ASSERT_TRUE(third && third->damage);
  EXPECT_EQ(*third->damage, (raster::IRect{-1, -1, 101, 61}));
  drawAndCompare(*third);
}

TEST_F(FrameComposerTest, CanvasRestoresWhatIsLeftOpenSoTheFrameDecodes) {
  {
    Canvas canvas(*box);
    canvas.save();
    canvas.saveWithOpacity(0.5);
    canvas.fillRect({0, 0, 5, 5}, kRed);
  }
  recordRoot({0, 0});
  const auto frame = composer.compose(*root, true);
  ASSERT_TRUE(frame);
  EXPECT_TRUE(raster::DisplayList::fromBytes(frame->displayList).has_value());
}

}  // namespace
}  // namespace jw::ui
