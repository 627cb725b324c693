#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/raster/bitmap.h"

namespace jw::text {

using GlyphId = std::uint32_t;

// Vertical metrics in ems (multiply by the font size for pixels), measured upwards from the
// baseline except `descent`, the depth below it. The strikeout position is the stroke's top.
struct FontMetrics {
  float ascent = 0;
  float descent = 0;
  float strikeoutPosition = 0;
  float strikeoutThickness = 0;
};

// A glyph's coverage at one size: `mask` is placed with its top-left pixel `left` pixels right of
// and `top` pixels below the glyph's origin on the baseline (top is negative above it).
struct GlyphImage {
  int left = 0;
  int top = 0;
  raster::AlphaMask mask;
};

// One TrueType or OpenType (CFF) font file, read whole into memory.
class Font {
 public:
  // `id` tells the font apart in caches. Throws std::runtime_error naming the file when it
  // cannot be read or is not a font.
  static std::unique_ptr<Font> load(const std::filesystem::path& file, std::uint16_t id);
  static std::unique_ptr<Font> fromBytes(std::vector<std::uint8_t> bytes, std::uint16_t id,
                                         std::string name);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  std::uint16_t id() const { return id_; }
  const std::string& name() const { return name_; }
  const FontMetrics& metrics() const { return metrics_; }

  // 0 (the font's "missing" glyph) when the font has no glyph for the code point.
  GlyphId glyphFor(char32_t codePoint) const;
  // Horizontal advance, and the kerning adjustment between two glyphs, in ems.
  float advance(GlyphId glyph) const;
  float kerning(GlyphId left, GlyphId right) const;
  // Rasterised with `pixelsPerEm` at an origin `shiftX` (0 <= shiftX < 1) pixels right of a pixel
  // edge. Glyphs without an outline give an empty mask.
  GlyphImage rasterize(GlyphId glyph, float pixelsPerEm, float shiftX) const;

 private:
  struct Info;
  Font(std::vector<std::uint8_t> bytes, std::uint16_t id, std::string name);
  GlyphId lookUpGlyph(char32_t codePoint) const;

  std::vector<std::uint8_t> bytes_;
  std::unique_ptr<Info> info_;
  std::uint16_t id_;
  std::string name_;
  // Kerning pairs looked up so far, in font units: the font's pair tables are slow to search and
  // text repeats its pairs. Guarded, as fonts are shared.
  static constexpr std::size_t kMaxCachedPairs = std::size_t{1} << 16;
  mutable std::mutex kerningMutex_;
  mutable std::unordered_map<std::uint64_t, int> kerningPairs_;
  float emScale_ = 0;
  FontMetrics metrics_;
  // Most text is ASCII, and the character map is a search per character: its glyphs are looked up
  // once, as the font is read.
  std::array<GlyphId, 128> asciiGlyphs_{};
};

}  // namespace jw::text
