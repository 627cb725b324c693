#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/raster/bitmap.h"
#include "platform/engine/raster/geometry.h"
#include "platform/engine/raster/scan_converter.h"

namespace jw::raster {

// The blurred coverage of a rounded rectangle, in device pixels.
//
// A rounded rectangle blurred is constant along its straight middle parts, so only a small copy
// is rasterised and blurred, with the middle cut down to a few pixels; rows and columns of that
// constant middle are repeated to give the full size. The cost follows the corners and the blur,
// not the area.
class ShadowMask {
 public:
  // `shape` with `radii` and `sigma` in device pixels.
  ShadowMask(const Rect& shape, const CornerRadii& radii, float sigma);

  // Pixels the shadow may cover.
  const IRect& bounds() const { return bounds_; }
  // Coverage of pixels [x, x + count) of row y (within bounds()), handed to `sink` moved by
  // (shiftX, shiftY); the repeated middle goes as one solid span.
  void emitRow(int y, int x, int count, int shiftX, int shiftY, CoverageSink& sink) const;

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

// The last few shadow masks made, reused for equal shapes: a screen repeats its cards' shadows
// many times, often at whole-pixel offsets of one another, and its next frames repeat them again.
class ShadowMaskCache {
 public:
  // The mask of `shape` moved by (-floor(left), -floor(top)); `shiftX`, `shiftY` receive that
  // whole-pixel offset.
  std::shared_ptr<const ShadowMask> get(const Rect& shape, const CornerRadii& radii, float sigma,
                                        int& shiftX, int& shiftY);

 private:
  // A few screens' worth of cards, two shadow layers each, at their sub-pixel offsets.
  static constexpr std::size_t kCapacity = 64;
  struct Entry {
    Rect shape;
    CornerRadii radii;
    float sigma;
    std::shared_ptr<const ShadowMask> mask;
  };
  // Most recently used first.
  std::vector<Entry> entries_;
};

}  // namespace jw::raster
