/*
 * Caches rasterised glyphs in a vector of images, found through an open-addressed hash table whose
 * slots hold each image's index plus one. On a miss, get() rasterises and pads the glyph. If the
 * byte budget would be exceeded it first empties the whole cache, then grows the table to stay at
 * most half full, appends the image and inserts its slot. Entries are never removed one by one, so
 * probe chains are never broken.
 */
#include "platform/engine/text/glyph_cache.h"

#include <algorithm>
#include <cmath>

namespace jw::text {

std::size_t GlyphCache::hash(const Key& k) {
  std::uint64_t h = (std::uint64_t{k.glyph} << 32) ^ (std::uint64_t{k.size} << 8) ^
                    (std::uint64_t{k.font} << 3) ^ k.subpixelStep;
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  return static_cast<std::size_t>(h);
}

// The mask widened with empty columns to a multiple of four pixels: blending goes four pixels at a
// time, and the rows of small glyphs would otherwise be mostly the slower remainder.
GlyphImage GlyphCache::padded(GlyphImage image) {
  const int width = image.mask.width();
  // Example: width 13 pads to 16; width 16 is kept as it is.
  const int paddedWidth = (width + 3) / 4 * 4;
  if (paddedWidth == width) {
    return image;
  }
  raster::AlphaMask mask(paddedWidth, image.mask.height());
  for (int y = 0; y < mask.height(); ++y) {
    std::copy_n(image.mask.row(y), width, mask.row(y));
  }
  image.mask = std::move(mask);
  return image;
}

GlyphCache::GlyphCache(std::size_t byteBudget) : budget_(byteBudget) {}

const GlyphImage& GlyphCache::get(const Font& font, GlyphId glyph, float pixelsPerEm,
                                  int subpixelStep) {
  const Key key{font.id(), static_cast<std::uint8_t>(subpixelStep),
                static_cast<std::uint32_t>(pixelsPerEm * 64 + 0.5f), glyph};
  if (!slots_.empty()) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash(key) & mask; slots_[i].image != 0; i = (i + 1) & mask) {
      if (slots_[i].key == key) {
        ++hits_;
        return images_[slots_[i].image - 1];
      }
    }
  }
  ++misses_;
  GlyphImage image = padded(
      font.rasterize(glyph, key.size / 64.0f, static_cast<float>(subpixelStep) / kSubpixelSteps));
  const std::size_t size = static_cast<std::size_t>(image.mask.width()) * image.mask.height();
  if (bytes_ + size > budget_) {
    // Drops every image, so references returned earlier no longer refer to them.
    clear();
  }
  bytes_ += size;
  // At most half full, so probes stay short and always reach an empty slot.
  if ((images_.size() + 1) * 2 > slots_.size()) {
    grow();
  }
  images_.push_back(std::move(image));
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash(key) & mask;
  while (slots_[i].image != 0) {
    i = (i + 1) & mask;
  }
  slots_[i] = {key, static_cast<std::uint32_t>(images_.size())};
  return images_.back();
}

void GlyphCache::grow() {
  std::vector<Slot> old = std::move(slots_);
  // Slot positions depend on the table size, so every entry is hashed again into the doubled
  // table.
  slots_.assign(old.empty() ? 256 : old.size() * 2, Slot{});
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.image == 0) {
      continue;
    }
    std::size_t i = hash(slot.key) & mask;
    while (slots_[i].image != 0) {
      i = (i + 1) & mask;
    }
    slots_[i] = slot;
  }
}

void GlyphCache::clear() {
  // The table keeps its size and is only emptied.
  std::fill(slots_.begin(), slots_.end(), Slot{});
  images_.clear();
  bytes_ = 0;
}

}  // namespace jw::text
