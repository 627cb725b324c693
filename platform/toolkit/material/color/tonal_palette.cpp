/*
 * Each tone is solved through Hct at the palette's fixed hue and chroma.
 */
#include "platform/toolkit/material/color/tonal_palette.h"

#include "platform/toolkit/material/color/hct.h"

namespace jw::ui {

Argb TonalPalette::tone(double tone) const {
  return Hct::solve(hue_, chroma_, tone);
}

}  // namespace jw::ui
