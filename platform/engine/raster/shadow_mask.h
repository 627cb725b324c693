#pragma once

#include <cstdint>

#include "platform/engine/raster/bitmap.h"
#include "platform/engine/raster/geometry.h"

namespace jw::raster {

// The blurred coverage of a rounded rectangle, in device pixels.
//
// A rounded rectangle blurred is constant along its straight middle parts, so only a small copy
// is rasterised and blurred, with the middle cut down to a few pixels; rows and columns of that
// constant middle are repeated to give the full size. The cost follows the corners and the blur,
// not the area.
class ShadowMask {
 public:
  // `shape` with `radii` in device pixels; `sigma` in device pixels.
  ShadowMask(const Rect& shape, const CornerRadii& radii, float sigma);

  // Device pixels the shadow may cover.
  const IRect& bounds() const { return bounds_; }
  // Coverage of pixels [x, x + count) of row y; the range lies within bounds().
  void row(int y, int x, int count, std::uint8_t* out) const;

 private:
  AlphaMask mask_;
  IRect bounds_;
  // Index into mask_ of the column (row) that stands for the repeated middle, and how many
  // times more it is repeated.
  int splitX_ = 0;
  int extraX_ = 0;
  int splitY_ = 0;
  int extraY_ = 0;
};

}  // namespace jw::raster
