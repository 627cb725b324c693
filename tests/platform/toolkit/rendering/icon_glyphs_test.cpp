/*
 * Tests that IconGlyphs::of hands back the same glyph for a repeated icon, size and colour on the
 * linked engine, and a different glyph when any of these differs, when another engine is linked,
 * or after fontsChanged.
 */
#include "platform/toolkit/rendering/icon_glyphs.h"

#include <gtest/gtest.h>

#include "platform/engine/headless/headless_engine.h"
#include "platform/engine/text/icon_names.h"
#include "platform/toolkit/services/engine_link.h"

namespace jw::ui {
namespace {

namespace icons = text::icons;

engine::HeadlessOptions options() {
  engine::HeadlessOptions o;
  o.dataFolder = JW_TEST_DATA_DIR;
  return o;
}

TEST(IconGlyphs, IconsOfOneLookShareAGlyphAndAnyDifferenceMakesItsOwn) {
  engine::HeadlessEngine engine{options()};
  EngineLink link{engine.api()};
  const Color ink{0xFF202020};
  const auto glyph = IconGlyphs::of(icons::close, 24, ink);
  EXPECT_EQ(IconGlyphs::of(icons::close, 24, ink), glyph);
  // The glyph is sized from the requested 24, with one unit of room for rounding.
  EXPECT_NEAR(glyph->height(), 24, 1);

  struct Other {
    const char* what;
    text::Icon icon;
    double size;
    Color color;
  };
  for (const Other& other :
       {Other{"icon", icons::add, 24, ink}, Other{"style", icons::folder_outlined, 24, ink},
        Other{"size", icons::close, 18, ink},
        Other{"colour", icons::close, 24, Color{0xFFFFFFFF}}}) {
    // Each entry changes exactly one of icon, style, size or colour from the first call; the
    // streamed label names it when the check fails.
    EXPECT_NE(IconGlyphs::of(other.icon, other.size, other.color), glyph) << other.what;
  }
}

TEST(IconGlyphs, NewFontsAndAnotherEngineGetGlyphsOfTheirOwn) {
  engine::HeadlessEngine engine{options()};
  engine::HeadlessEngine other{options()};
  EngineLink link{engine.api()};
  auto first = IconGlyphs::of(icons::close, 24, Color{0xFF000000});
  {
    EngineLink otherLink{other.api()};
    // While otherLink lives the call is served for the second engine, which must not reuse the
    // first engine's glyph.
    EXPECT_NE(IconGlyphs::of(icons::close, 24, Color{0xFF000000}), first);
  }
  IconGlyphs::fontsChanged();
  EXPECT_NE(IconGlyphs::of(icons::close, 24, Color{0xFF000000}), first);
}

}  // namespace
}  // namespace jw::ui
