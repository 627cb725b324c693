#pragma once

#include <optional>

#include "platform/toolkit/material/color/color_math.h"

namespace jw::ui {

// A colour's appearance in CAM16 (Li et al., 2017) as seen in the standard sRGB environment: a
// D65 white, adapting luminance of 200/π · Y(L* 50) / 100 cd/m², a mid-grey background (L* 50),
// an average surround, the illuminant not discounted. Pure values; safe on any thread.
struct Cam16 {
  double hue = 0;     // degrees, [0, 360)
  double chroma = 0;  // C
  double j = 0;       // lightness J

  static Cam16 fromArgb(Argb argb);
  static Cam16 fromLinearRgb(const LinearRgb& linear);

  // The linear sRGB colour (not clamped to the gamut) that has lightness `j`, `chroma` and the
  // hue given in radians; empty where no real colour has that appearance.
  static std::optional<LinearRgb> linearRgbOf(double j, double chroma, double hueRadians);
};

}  // namespace jw::ui
