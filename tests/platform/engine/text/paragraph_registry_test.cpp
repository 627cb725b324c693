/*
 * Checks that a paragraph handed to a ParagraphRegistry can be drawn by its numeric handle. A
 * display list that records a draw by handle and is replayed against the registry must give the
 * same pixels as painting the paragraph straight onto a canvas with the same scale. The test also
 * checks the bounds the registry reports. Released, never laid out and unknown handles must paint
 * nothing and report empty bounds.
 */
#include "platform/engine/text/paragraph_registry.h"

#include <gtest/gtest.h>

#include "platform/engine/raster/display_list.h"
#include "tests/platform/engine/text/text_fixture.h"

namespace jw::text {
namespace {

Paragraph sample() {
  return testing::laidOut("Groceries", testing::kUnlimited);
}

TEST(ParagraphRegistry, DisplayListsDrawRegisteredParagraphsByHandle) {
  ParagraphRegistry registry;
  const std::uint64_t handle = registry.add(sample());
  EXPECT_NE(handle, 0u);
  ASSERT_NE(registry.find(handle), nullptr);

  raster::DisplayList list;
  list.scale(1.5f, 1.5f);
  list.drawParagraph(handle, {3, 4});
  raster::Bitmap replayed(120, 40);
  // The registry goes in the replay context so the recorded handle can be looked up; the second
  // member stays null.
  list.paint(replayed, {&registry, nullptr});

  raster::Bitmap direct(120, 40);
  raster::Canvas canvas(direct);
  canvas.scale(1.5f, 1.5f);
  GlyphCache cache;
  sample().paint(canvas, {3, 4}, cache);
  EXPECT_TRUE(replayed == direct);
  EXPECT_FALSE(direct == raster::Bitmap(120, 40));

  const std::optional<raster::Rect> bounds = registry.paragraphBounds(handle);
  ASSERT_TRUE(bounds.has_value());
  // The bounds are larger than the layout box: they start left of zero, end past the longest line
  // and reach below the height.
  EXPECT_LT(bounds->left, 0);
  EXPECT_GT(bounds->right, registry.find(handle)->longestLine());
  EXPECT_GT(bounds->bottom, registry.find(handle)->height());
}

TEST(ParagraphRegistry, ReleasedUnknownAndUnlaidParagraphsDrawNothing) {
  ParagraphRegistry registry;
  const std::uint64_t released = registry.add(sample());
  registry.release(released);
  EXPECT_EQ(registry.find(released), nullptr);
  Paragraph pending(testing::resources());
  pending.addText("x", {});
  const std::uint64_t unlaid = registry.add(std::move(pending));
  EXPECT_NE(unlaid, released);

  raster::Bitmap frame(40, 40);
  raster::Canvas canvas(frame);
  for (const std::uint64_t handle : {released, unlaid, std::uint64_t{999}}) {
    registry.paintParagraph(canvas, handle, {0, 0});
    // paragraphBounds still returns a value for a dead or unknown handle, an empty rectangle, so
    // the dereference is expected to hold.
    EXPECT_TRUE(registry.paragraphBounds(handle)->isEmpty());
  }
  EXPECT_TRUE(frame == raster::Bitmap(40, 40));
}

}  // namespace
}  // namespace jw::text
