#pragma once

#include "platform/toolkit/material/color/color_math.h"

namespace jw::ui {

// A colour as hue and chroma of CAM16 and tone (CIE L*), the space the colour system picks its
// colours in: tone alone decides the contrast between two colours. Pure values; safe on any
// thread.
struct Hct {
  double hue = 0;     // degrees, [0, 360)
  double chroma = 0;  // 0 for greys; the most an sRGB colour reaches is about 113
  double tone = 0;    // 0 (black) .. 100 (white)

  static Hct fromArgb(Argb argb);

  // The sRGB colour of `hue` and `tone` whose chroma is `chroma`, or, where no sRGB colour of
  // that hue and tone is so chromatic, the most chromatic one there is.
  static Argb solve(double hue, double chroma, double tone);
  Argb toArgb() const { return solve(hue, chroma, tone); }
};

}  // namespace jw::ui
