/*
 * Sizes a bitmap, with negative dimensions clamped to zero, and fills it with the premultiplied
 * form of a colour.
 */
#include "platform/engine/raster/bitmap.h"

#include <algorithm>

namespace jw::raster {

Bitmap::Bitmap(int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<std::size_t>(width_) * height_) {}

void Bitmap::fill(Color color) {
  std::fill(pixels_.begin(), pixels_.end(), premultiply(color));
}

}  // namespace jw::raster
