/*
 * Reads a TrueType or OpenType file into memory and answers glyph, metric, kerning and bitmap
 * queries through stb_truetype. Font units are turned into ems with emScale_. Before stb_truetype
 * sees the bytes, the constructor checks that the tables it reads first are present and inside the
 * file. The constructor also fills the ASCII glyph table and the vertical metrics once. Kerning
 * lookups are memoised under a mutex, since a font may be shared.
 */
#include "platform/engine/text/font.h"

#include <stb_truetype.h>

#include <optional>
#include <stdexcept>
#include <string_view>

#include "platform/engine/raster/file_bytes.h"

namespace jw::text {
namespace {

std::uint16_t be16(const std::vector<std::uint8_t>& b, std::size_t at) {
  // Big-endian read; callers keep at + 1 within the vector.
  return static_cast<std::uint16_t>((b[at] << 8) | b[at + 1]);
}

std::uint32_t be32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return (std::uint32_t{be16(b, at)} << 16) | be16(b, at + 2);
}

// The byte range of table `tag` in an sfnt file, when present and inside the file.
std::optional<std::size_t> findTable(const std::vector<std::uint8_t>& b, std::string_view tag,
                                     std::size_t minimumLength) {
  // The sfnt header is 12 bytes, with the table count at offset 4. After it come 16-byte records:
  // tag, checksum, offset at +8, length at +12.
  if (b.size() < 12) {
    return std::nullopt;
  }
  const std::size_t count = be16(b, 4);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t record = 12 + i * 16;
    if (record + 16 > b.size()) {
      return std::nullopt;
    }
    if (std::string_view(reinterpret_cast<const char*>(&b[record]), 4) == tag) {
      const std::size_t offset = be32(b, record + 8);
      const std::size_t length = be32(b, record + 12);
      // The table must declare at least minimumLength bytes, and that many must lie in the file
      // past offset. The order of the checks keeps the subtraction from wrapping. Only the first
      // record with the tag is considered, and only its offset is returned.
      if (length >= minimumLength && offset <= b.size() && b.size() - offset >= minimumLength) {
        return offset;
      }
      return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace

struct Font::Info {
  stbtt_fontinfo stb;
};

std::unique_ptr<Font> Font::load(const std::filesystem::path& file, std::uint16_t id) {
  std::optional<std::vector<std::uint8_t>> bytes = raster::readFileBytes(file);
  if (!bytes) {
    throw std::runtime_error("Cannot read the font " + file.string());
  }
  // The file's name without its folder becomes the font's name.
  return fromBytes(std::move(*bytes), id, file.filename().string());
}

std::unique_ptr<Font> Font::fromBytes(std::vector<std::uint8_t> bytes, std::uint16_t id,
                                      std::string name) {
  // Uses plain new because the constructor is private and out of make_unique's reach.
  return std::unique_ptr<Font>(new Font(std::move(bytes), id, std::move(name)));
}

Font::Font(std::vector<std::uint8_t> bytes, std::uint16_t id, std::string name)
    : bytes_(std::move(bytes)), info_(std::make_unique<Info>()), id_(id), name_(std::move(name)) {
  // stb_truetype trusts the table directory; check that what it reads first is there.
  if (!findTable(bytes_, "head", 54) || !findTable(bytes_, "hhea", 36) ||
      !findTable(bytes_, "hmtx", 4) || !findTable(bytes_, "cmap", 4) ||
      stbtt_InitFont(&info_->stb, bytes_.data(), 0) == 0) {
    throw std::runtime_error(name_ + " is not a font this engine can read");
  }
  // Scale for one pixel per em, so font units times emScale_ gives ems.
  emScale_ = stbtt_ScaleForMappingEmToPixels(&info_->stb, 1);
  for (char32_t c = 0; c < asciiGlyphs_.size(); ++c) {
    asciiGlyphs_[c] = lookUpGlyph(c);
  }
  int ascent = 0;
  int descent = 0;
  int lineGap = 0;
  stbtt_GetFontVMetrics(&info_->stb, &ascent, &descent, &lineGap);
  metrics_.ascent = ascent * emScale_;
  // Negated so that a descent below the baseline reads as a positive depth.
  metrics_.descent = -descent * emScale_;
  // OS/2 yStrikeoutSize and yStrikeoutPosition; without them a stroke about half the x-height up.
  if (const auto os2 = findTable(bytes_, "OS/2", 30)) {
    // Both fields are signed 16-bit values at offsets 26 and 28; a minimum length of 30 covers
    // both.
    metrics_.strikeoutThickness = static_cast<std::int16_t>(be16(bytes_, *os2 + 26)) * emScale_;
    metrics_.strikeoutPosition = static_cast<std::int16_t>(be16(bytes_, *os2 + 28)) * emScale_;
  }
  // With no OS/2 table, or a thickness of zero or less, the stroke is 0.05 em thick with its top
  // 0.3 em above the baseline.
  if (metrics_.strikeoutThickness <= 0) {
    metrics_.strikeoutThickness = 0.05f;
    metrics_.strikeoutPosition = 0.3f;
  }
}

Font::~Font() = default;

GlyphId Font::glyphFor(char32_t codePoint) const {
  if (codePoint < asciiGlyphs_.size()) {
    return asciiGlyphs_[codePoint];
  }
  return lookUpGlyph(codePoint);
}

GlyphId Font::lookUpGlyph(char32_t codePoint) const {
  return static_cast<GlyphId>(stbtt_FindGlyphIndex(&info_->stb, static_cast<int>(codePoint)));
}

float Font::advance(GlyphId glyph) const {
  int advance = 0;
  int bearing = 0;
  stbtt_GetGlyphHMetrics(&info_->stb, static_cast<int>(glyph), &advance, &bearing);
  return advance * emScale_;
}

float Font::kerning(GlyphId left, GlyphId right) const {
  // Both 32-bit ids are packed into the key, so (a, b) and (b, a) stay distinct.
  const std::uint64_t pair = (std::uint64_t{left} << 32) | right;
  const std::lock_guard lock(kerningMutex_);
  if (const auto found = kerningPairs_.find(pair); found != kerningPairs_.end()) {
    return static_cast<float>(found->second) * emScale_;
  }
  if (kerningPairs_.size() >= kMaxCachedPairs) {
    // Clearing the whole map at the limit bounds its memory at kMaxCachedPairs entries.
    kerningPairs_.clear();
  }
  const int units =
      stbtt_GetGlyphKernAdvance(&info_->stb, static_cast<int>(left), static_cast<int>(right));
  kerningPairs_.emplace(pair, units);
  return static_cast<float>(units) * emScale_;
}

GlyphImage Font::rasterize(GlyphId glyph, float pixelsPerEm, float shiftX) const {
  const float scale = pixelsPerEm * emScale_;
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
  stbtt_GetGlyphBitmapBoxSubpixel(&info_->stb, static_cast<int>(glyph), scale, scale, shiftX, 0,
                                  &x0, &y0, &x1, &y1);
  GlyphImage image;
  // A glyph with an empty box, such as a space, gives a zero-size image at offset (0, 0).
  if (x1 <= x0 || y1 <= y0) {
    return image;
  }
  image.left = x0;
  image.top = y0;
  image.mask = raster::AlphaMask(x1 - x0, y1 - y0);
  stbtt_MakeGlyphBitmapSubpixel(&info_->stb, image.mask.row(0), x1 - x0, y1 - y0, x1 - x0, scale,
                                scale, shiftX, 0, static_cast<int>(glyph));
  return image;
}

}  // namespace jw::text
