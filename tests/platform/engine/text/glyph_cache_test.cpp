/*
 * Tests GlyphCache against rasterizing straight from the Font. Lookups are counted as hits and
 * misses, and entries are told apart by face, glyph, size and subpixel step. Cached masks must
 * equal the font's own masks apart from zero columns that pad the width to a multiple of four. A
 * small byte budget makes the cache start over.
 */
#include "platform/engine/text/glyph_cache.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/engine/text/text_fixture.h"

namespace jw::text {
namespace {

// The regular upright text face from the shared test resources, used by every test here.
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
  // Identical key to the first lookup, so this is the one hit.
  cache.get(roboto(), g, 14, 0);
  EXPECT_EQ(cache.misses(), 1u);
  EXPECT_EQ(cache.hits(), 1u);
  // These three lookups differ from the first only in subpixel step, size or face respectively, so
  // each misses: 1 + 3 = 4.
  cache.get(roboto(), g, 14, 2);
  cache.get(roboto(), g, 28, 0);
  cache.get(bold, bold.glyphFor(U'a'), 14, 0);
  EXPECT_EQ(cache.misses(), 4u);
  // A size that rounds to the same 1/64 pixel is the same entry.
  cache.get(roboto(), g, 14.001f, 0);
  EXPECT_EQ(cache.hits(), 2u);
  // Twice the size should give about twice the ink width; one column of slack allows for rounding.
  EXPECT_GE(cache.get(roboto(), g, 28, 0).mask.width(), 2 * width - 1);
}

// Hundreds of entries make the table grow several times: every glyph must still be found, with
// the font's own coverage and only empty columns added to reach a multiple of four.
TEST(GlyphCache, KeepsEveryGlyphAsItGrows) {
  GlyphCache cache;
  std::vector<GlyphId> glyphs;
  for (char32_t c = U'!'; c <= U'~'; ++c) {
    glyphs.push_back(roboto().glyphFor(c));
  }
  // The second round repeats every lookup of the first, so its hits must equal the first round's
  // misses.
  for (int round = 0; round < 2; ++round) {
    for (const float size : {11.f, 13.f}) {
      for (int step = 0; step < GlyphCache::kSubpixelSteps; ++step) {
        for (const GlyphId g : glyphs) {
          const GlyphImage& cached = cache.get(roboto(), g, size, step);
          // The reference mask at the same fractional offset the cache uses for this step.
          const GlyphImage direct =
              roboto().rasterize(g, size, static_cast<float>(step) / GlyphCache::kSubpixelSteps);
          // Padding adds between zero and three columns, and never changes the height or the
          // origin.
          ASSERT_EQ(cached.mask.width() % 4, 0);
          ASSERT_GE(cached.mask.width(), direct.mask.width());
          ASSERT_LT(cached.mask.width(), direct.mask.width() + 4);
          ASSERT_EQ(cached.mask.height(), direct.mask.height());
          ASSERT_EQ(cached.left, direct.left);
          ASSERT_EQ(cached.top, direct.top);
          for (int y = 0; y < cached.mask.height(); ++y) {
            for (int x = 0; x < cached.mask.width(); ++x) {
              // Columns past the font's own width must be empty padding.
              const int expected = x < direct.mask.width() ? direct.mask.view().at(x, y) : 0;
              ASSERT_EQ(cached.mask.view().at(x, y), expected) << g << " " << x << "," << y;
            }
          }
        }
      }
    }
  }
  // Glyph count times two sizes times the subpixel steps; each key misses once, then hits once.
  const std::size_t entries = glyphs.size() * 2 * GlyphCache::kSubpixelSteps;
  EXPECT_EQ(cache.misses(), entries);
  EXPECT_EQ(cache.hits(), entries);
}

TEST(GlyphCache, ShiftedGlyphsDiffer) {
  const GlyphId g = roboto().glyphFor(U'l');
  const GlyphImage a = roboto().rasterize(g, 14, 0);
  // A half-pixel shift must change the coverage, or the subpixel key would be useless.
  const GlyphImage b = roboto().rasterize(g, 14, 0.5f);
  bool same = a.mask.width() == b.mask.width();
  for (int y = 0; same && y < a.mask.height(); ++y) {
    for (int x = 0; x < a.mask.width(); ++x) {
      same = same && a.mask.view().at(x, y) == b.mask.view().at(x, y);
    }
  }
  EXPECT_FALSE(same);
  // A blank has no ink, so its mask is zero columns wide.
  EXPECT_EQ(roboto().rasterize(roboto().glyphFor(U' '), 14, 0).mask.width(), 0);
}

TEST(GlyphCache, StartsAfreshPastItsBudget) {
  GlyphCache cache(2000);
  for (char32_t c = U'A'; c <= U'Z'; ++c) {
    cache.get(roboto(), roboto().glyphFor(c), 20, 0);
    // The byte count stays within the 2000 budget after every insertion.
    EXPECT_LE(cache.bytes(), 2000u);
  }
  EXPECT_EQ(cache.misses(), 26u);
  // 'A' was dropped when the cache started over, so it misses again.
  cache.get(roboto(), roboto().glyphFor(U'A'), 20, 0);
  EXPECT_EQ(cache.misses(), 27u);
}

}  // namespace
}  // namespace jw::text
