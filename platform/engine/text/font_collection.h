#pragma once

#include <array>
#include <filesystem>
#include <memory>

#include "platform/engine/text/font.h"
#include "platform/engine/text/text_style.h"

namespace jw::text {

struct ResolvedGlyph {
  const Font* font = nullptr;
  GlyphId glyph = 0;
};

// The engine's fonts, read from <data folder>/assets/fonts: Roboto in regular, medium and bold,
// upright and italic; DejaVu Sans as the fallback for what Roboto lacks; Material Icons, regular
// and outlined.
class FontCollection {
 public:
  // Throws std::runtime_error naming the first font that cannot be read.
  static FontCollection load(const std::filesystem::path& dataFolder);

  const Font& face(FontFamily family, FontWeight weight, bool italic) const;
  const Font& fallback() const { return *fallback_; }
  // The glyph for `codePoint` in `primary`, or in the fallback font when only that has one, or
  // else `primary`'s missing glyph.
  ResolvedGlyph resolve(char32_t codePoint, const Font& primary) const;

 private:
  FontCollection() = default;

  // Indexed by weight, then upright (0) or italic (1).
  std::array<std::array<std::unique_ptr<Font>, 2>, 3> roboto_;
  std::unique_ptr<Font> fallback_;
  std::unique_ptr<Font> icons_;
  std::unique_ptr<Font> iconsOutlined_;
};

}  // namespace jw::text
