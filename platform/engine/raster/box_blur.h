#pragma once

#include <array>

#include "platform/engine/raster/bitmap.h"

namespace jw::raster {

// Radii of three successive box blurs whose result approximates a gaussian blur of `sigma`
// pixels; their sum is how far the blur spreads.
std::array<int, 3> boxBlurRadii(float sigma);

// Blurs the mask in place with the three boxes, horizontally then vertically. Values beyond the
// mask count as zero, so the mask needs a margin of the radii's sum around what it holds.
void boxBlur(AlphaMask& mask, const std::array<int, 3>& radii);

}  // namespace jw::raster
