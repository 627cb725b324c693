#include "platform/engine/text/glyph_cache.h"

#include <gtest/gtest.h>

#include "tests/platform/engine/text/text_fixture.h"

namespace jw::text {
namespace {

const Font& roboto() {
  return testing::resources()->fonts.face(FontFamily::text, FontWeight::regular, false);
}

TEST(GlyphCache, KeysOnFontSizeAndSubpixelPosition) {
  GlyphCache cache;
  const GlyphId g = roboto().glyphFor(U'a');
  const Font& bold = testing::resources()->fonts.face(FontFamily::text, FontWeight::bold, false);
  const GlyphImage& first = cache.get(roboto(), g, 14, 0);
  const int width = first.mask.width();
  EXPECT_GT(width, 0);
  cache.get(roboto(), g, 14, 0);
  EXPECT_EQ(cache.misses(), 1u);
  EXPECT_EQ(cache.hits(), 1u);
  cache.get(roboto(), g, 14, 2);
  cache.get(roboto(), g, 28, 0);
  cache.get(bold, bold.glyphFor(U'a'), 14, 0);
  EXPECT_EQ(cache.misses(), 4u);
  // A size that rounds to the same 1/64 pixel is the same entry.
  cache.get(roboto(), g, 14.001f, 0);
  EXPECT_EQ(cache.hits(), 2u);
  EXPECT_GE(cache.get(roboto(), g, 28, 0).mask.width(), 2 * width - 1);
}

TEST(GlyphCache, ShiftedGlyphsDiffer) {
  const GlyphId g = roboto().glyphFor(U'l');
  const GlyphImage a = roboto().rasterize(g, 14, 0);
  const GlyphImage b = roboto().rasterize(g, 14, 0.5f);
  bool same = a.mask.width() == b.mask.width();
  for (int y = 0; same && y < a.mask.height(); ++y) {
    for (int x = 0; x < a.mask.width(); ++x) {
      same = same && a.mask.view().at(x, y) == b.mask.view().at(x, y);
    }
  }
  EXPECT_FALSE(same);
  EXPECT_EQ(roboto().rasterize(roboto().glyphFor(U' '), 14, 0).mask.width(), 0);
}

TEST(GlyphCache, StartsAfreshPastItsBudget) {
  GlyphCache cache(2000);
  for (char32_t c = U'A'; c <= U'Z'; ++c) {
    cache.get(roboto(), roboto().glyphFor(c), 20, 0);
    EXPECT_LE(cache.bytes(), 2000u);
  }
  EXPECT_EQ(cache.misses(), 26u);
  cache.get(roboto(), roboto().glyphFor(U'A'), 20, 0);
  EXPECT_EQ(cache.misses(), 27u);
}

}  // namespace
}  // namespace jw::text
