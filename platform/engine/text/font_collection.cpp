/*
 * Loads the engine's fixed set of fonts from the data folder, giving each a distinct id in load
 * order so that caches keyed by id never mix fonts. It picks a face by family, weight and slant.
 * When the primary face has no glyph for a character, it tries one fallback font.
 */
#include "platform/engine/text/font_collection.h"

namespace jw::text {

FontCollection FontCollection::load(const std::filesystem::path& dataFolder) {
  const std::filesystem::path fonts = dataFolder / "assets" / "fonts";
  static constexpr std::array<std::array<const char*, 2>, 3> kRobotoFiles = {{
      {"Roboto-Regular.ttf", "Roboto-Italic.ttf"},
      {"Roboto-Medium.ttf", "Roboto-MediumItalic.ttf"},
      {"Roboto-Bold.ttf", "Roboto-BoldItalic.ttf"},
  }};
  FontCollection collection;
  // Ids 0–5 go to Roboto, weight by weight with upright before italic; then 6 to the fallback, 7
  // to the icons and 8 to the outlined icons.
  std::uint16_t id = 0;
  for (std::size_t weight = 0; weight < kRobotoFiles.size(); ++weight) {
    for (std::size_t slant = 0; slant < 2; ++slant) {
      collection.roboto_[weight][slant] = Font::load(fonts / kRobotoFiles[weight][slant], id++);
    }
  }
  collection.fallback_ = Font::load(fonts / "DejaVuSans.ttf", id++);
  collection.icons_ = Font::load(fonts / "MaterialIcons-Regular.ttf", id++);
  collection.iconsOutlined_ = Font::load(fonts / "MaterialIconsOutlined-Regular.ttf", id++);
  return collection;
}

const Font& FontCollection::face(FontFamily family, FontWeight weight, bool italic) const {
  switch (family) {
    case FontFamily::materialIcons:
      return *icons_;
    case FontFamily::materialIconsOutlined:
      return *iconsOutlined_;
    case FontFamily::text:
      break;
  }
  // FontWeight's value is used directly as the first index into roboto_.
  return *roboto_[static_cast<std::size_t>(weight)][italic ? 1 : 0];
}

ResolvedGlyph FontCollection::resolve(char32_t codePoint, const Font& primary) const {
  const GlyphId glyph = primary.glyphFor(codePoint);
  if (glyph != 0) {
    return {&primary, glyph};
  }
  if (const GlyphId other = fallback_->glyphFor(codePoint); other != 0) {
    return {fallback_.get(), other};
  }
  // When neither font has the glyph, the primary's missing glyph is drawn in the requested face.
  return {&primary, 0};
}

}  // namespace jw::text
