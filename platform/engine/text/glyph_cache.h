#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/text/font.h"

namespace jw::text {

// Rasterised glyphs, keyed by font, size in device pixels and the origin's sub-pixel x position
// quantised to a quarter pixel. Glyphs are drawn at whole device rows (baselines are snapped), so
// only x needs sub-pixel variants. Masks come widened on the right with empty columns to a
// multiple of four pixels.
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
  // Open addressing with linear probing over a power-of-two table: a lookup per drawn glyph is
  // on the hot path of every frame.
  struct Slot {
    Key key;
    std::uint32_t image = 0;  // index into images_ plus one; 0 for an empty slot
  };
  static std::size_t hash(const Key& k);
  static GlyphImage padded(GlyphImage image);
  void grow();

  std::vector<Slot> slots_;
  std::vector<GlyphImage> images_;
  std::size_t budget_;
  std::size_t bytes_ = 0;
  std::size_t hits_ = 0;
  std::size_t misses_ = 0;
};

}  // namespace jw::text
