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

  // Coverage of the clip at (x, y) onwards, or null when the whole of `bounds` is inside.
  const std::uint8_t* maskRow(int x, int y) const {
    return mask ? mask->row(y - maskTop) + (x - maskLeft) : nullptr;
  }
};

}  // namespace jw::raster
