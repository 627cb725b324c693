#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "platform/engine/text/font.h"

namespace jw::text {

// Rasterised glyphs, keyed by font, size in device pixels and the origin's sub-pixel x position
// quantised to a quarter pixel. Glyphs are drawn at whole device rows (baselines are snapped), so
// only x needs sub-pixel variants.
class GlyphCache {
 public:
  static constexpr int kSubpixelSteps = 4;

  // Past `byteBudget` bytes of coverage the cache starts afresh.
  explicit GlyphCache(std::size_t byteBudget = std::size_t{16} << 20);

  // The glyph at `pixelsPerEm`, its origin `subpixelStep` quarter pixels right of a pixel edge.
  // The reference stays valid until the next get() or clear().
  const GlyphImage& get(const Font& font, GlyphId glyph, float pixelsPerEm, int subpixelStep);
  void clear();

  std::size_t hits() const { return hits_; }
  std::size_t misses() const { return misses_; }
  std::size_t bytes() const { return bytes_; }

 private:
  struct Key {
    std::uint16_t font;
    std::uint8_t subpixelStep;
    std::uint32_t size;  // in 1/64 pixel
    GlyphId glyph;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };

  std::unordered_map<Key, GlyphImage, KeyHash> glyphs_;
  std::size_t budget_;
  std::size_t bytes_ = 0;
  std::size_t hits_ = 0;
  std::size_t misses_ = 0;
};

}  // namespace jw::text
