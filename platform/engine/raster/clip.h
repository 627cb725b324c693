#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/raster/bitmap.h"
#include "platform/engine/raster/geometry.h"

namespace jw::raster {

// What drawing may touch: a pixel rectangle and, once a clip shape fell inside pixels, a
// coverage mask (shared by saved states, never changed once made).
struct Clip {
  IRect bounds;
  std::shared_ptr<const AlphaMask> mask;
  // Where mask pixel (0, 0) lies; the mask covers at least `bounds`.
  int maskLeft = 0;
  int maskTop = 0;
  // Pixels the mask covers fully: drawing there needs no mask, which keeps the fast paths for
  // the inside of a clip whose edges fall inside pixels.
  IRect inside;

  // Coverage of the clip for pixels [x, x + count) of row y, or null when they are all inside.
  const std::uint8_t* maskRow(int x, int y, int count) const {
    if (!mask ||
        (y >= inside.top && y < inside.bottom && x >= inside.left && x + count <= inside.right)) {
      return nullptr;
    }
    return mask->row(y - maskTop) + (x - maskLeft);
  }
};

}  // namespace jw::raster
