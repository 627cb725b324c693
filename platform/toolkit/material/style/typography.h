#pragma once

#include "platform/toolkit/painting/text_style.h"

namespace jw::ui {

// Material's type scale in Roboto: five roles in three sizes each. Sizes, line heights and
// tracking in logical pixels; the colours are left to the theme. A value; safe on any thread.
struct Typography {
  TextStyle displayLarge, displayMedium, displaySmall;
  TextStyle headlineLarge, headlineMedium, headlineSmall;
  TextStyle titleLarge, titleMedium, titleSmall;
  TextStyle bodyLarge, bodyMedium, bodySmall;
  TextStyle labelLarge, labelMedium, labelSmall;

  // The published scale, every style in `color`.
  static Typography standard(Color color);

  friend bool operator==(const Typography&, const Typography&) = default;
};

}  // namespace jw::ui
