#pragma once

#include <array>
#include <cstdint>

#include "platform/engine/raster/color.h"

namespace jw::material {

// Material's six elevation levels. A raised surface shows its height twice: tinted with the
// primary colour, more the higher it is, and casting a shadow of two layers (a tight key light
// and a wide ambient one).
enum class Elevation : std::uint8_t { level0, level1, level2, level3, level4, level5 };

struct ShadowLayer {
  float offsetY = 0;  // logical pixels, downwards
  float blur = 0;     // blur radius (twice the Gaussian sigma)
  float spread = 0;   // the shape grown by this much before blurring
  float opacity = 0;  // of the scheme's shadow colour
};

struct ElevationLook {
  float height = 0;                     // logical pixels: 0, 1, 3, 6, 8, 12
  float tintOpacity = 0;                // of the surface tint laid over the surface
  std::array<ShadowLayer, 2> shadow{};  // key, ambient; none at level 0
};

const ElevationLook& lookOf(Elevation level);

// `surface` under the tint of `level` in `tint` (the scheme's surface tint).
raster::Color tintedSurface(raster::Color surface, raster::Color tint, Elevation level);

}  // namespace jw::material
