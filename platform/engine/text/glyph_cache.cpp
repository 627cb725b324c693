#include "platform/engine/text/glyph_cache.h"

#include <cmath>

namespace jw::text {

std::size_t GlyphCache::KeyHash::operator()(const Key& k) const {
  std::uint64_t h = (std::uint64_t{k.glyph} << 32) ^ (std::uint64_t{k.size} << 8) ^
                    (std::uint64_t{k.font} << 3) ^ k.subpixelStep;
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  return static_cast<std::size_t>(h);
}

GlyphCache::GlyphCache(std::size_t byteBudget) : budget_(byteBudget) {}

const GlyphImage& GlyphCache::get(const Font& font, GlyphId glyph, float pixelsPerEm,
                                  int subpixelStep) {
  const Key key{font.id(), static_cast<std::uint8_t>(subpixelStep),
                static_cast<std::uint32_t>(pixelsPerEm * 64 + 0.5f), glyph};
  if (const auto found = glyphs_.find(key); found != glyphs_.end()) {
    ++hits_;
    return found->second;
  }
  ++misses_;
  GlyphImage image =
      font.rasterize(glyph, key.size / 64.0f, static_cast<float>(subpixelStep) / kSubpixelSteps);
  const std::size_t size = static_cast<std::size_t>(image.mask.width()) * image.mask.height();
  if (bytes_ + size > budget_) {
    clear();
  }
  bytes_ += size;
  return glyphs_.emplace(key, std::move(image)).first->second;
}

void GlyphCache::clear() {
  glyphs_.clear();
  bytes_ = 0;
}

}  // namespace jw::text
