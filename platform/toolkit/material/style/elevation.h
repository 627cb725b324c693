#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/toolkit/painting/box_shadow.h"
#include "platform/toolkit/painting/color.h"

namespace jw::ui {

// Material's six elevation levels. A raised surface shows its height twice: tinted with the
// primary colour, more the higher it is, and casting a shadow of two layers (a tight key light
// and a wide ambient one).
enum class Elevation : std::uint8_t { level0, level1, level2, level3, level4, level5 };

struct ShadowLayer {
  double offsetY = 0;  // logical pixels, downwards
  double blur = 0;     // blur radius (twice the Gaussian sigma)
  double spread = 0;   // the shape grown by this much before blurring
  double opacity = 0;  // of the scheme's shadow colour
};

struct ElevationLook {
  double height = 0;                    // logical pixels: 0, 1, 3, 6, 8, 12
  double tintOpacity = 0;               // of the surface tint laid over the surface
  std::array<ShadowLayer, 2> shadow{};  // key, ambient; none at level 0
};

const ElevationLook& lookOf(Elevation level);

// The shadows of `level` in the scheme's `shadow` colour; none at level 0.
std::vector<BoxShadow> shadowsOf(Elevation level, Color shadow);

// `surface` under the tint of `level` in `tint` (the scheme's surface tint).
Color tintedSurface(Color surface, Color tint, Elevation level);

}  // namespace jw::ui
