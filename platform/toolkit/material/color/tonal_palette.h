#pragma once

#include "platform/toolkit/material/color/color_math.h"

namespace jw::ui {

// The colours of one hue and chroma at every tone: a scheme takes each of its roles from one
// palette at a fixed tone. A value; safe on any thread.
class TonalPalette {
 public:
  TonalPalette(double hue, double chroma) : hue_(hue), chroma_(chroma) {}

  // The colour of this hue at `tone` (0..100), as chromatic as sRGB allows up to the palette's
  // chroma.
  Argb tone(double tone) const;

  double hue() const { return hue_; }
  double chroma() const { return chroma_; }

 private:
  double hue_;
  double chroma_;
};

}  // namespace jw::ui
