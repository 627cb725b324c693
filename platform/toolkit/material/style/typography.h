#pragma once

#include "platform/engine/text/text_style.h"

namespace jw::material {

// Material's type scale in Roboto: five roles in three sizes each. Sizes, line heights and
// tracking in logical pixels; the colours are left to the theme. A value; safe on any thread.
struct Typography {
  text::TextStyle displayLarge, displayMedium, displaySmall;
  text::TextStyle headlineLarge, headlineMedium, headlineSmall;
  text::TextStyle titleLarge, titleMedium, titleSmall;
  text::TextStyle bodyLarge, bodyMedium, bodySmall;
  text::TextStyle labelLarge, labelMedium, labelSmall;

  // The published scale, every style in `color`.
  static Typography standard(raster::Color color);

  friend bool operator==(const Typography&, const Typography&) = default;
};

}  // namespace jw::material
