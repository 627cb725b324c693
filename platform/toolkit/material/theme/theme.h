#pragma once

#include "platform/toolkit/material/color/color_scheme.h"
#include "platform/toolkit/material/style/typography.h"
#include "platform/toolkit/widgets/build_context.h"

namespace jw::ui {

// The look every Material control takes from its place: the colour scheme and the type scale,
// whose styles carry the on-surface colour. The application frame provides it; a value.
struct Theme {
  ColorScheme colors;
  Typography text;

  // The tonal-spot scheme of `seed` in `brightness`, with the standard type scale.
  static Theme fromSeed(Color seed, Brightness brightness);
  // The theme in force at `context`; throws ControlError where no application frame is above.
  static const Theme& of(BuildContext& context) { return context.inherited<Theme>(); }

  // Secondary text and icons: counts, times, empty-state lines.
  Color hint() const { return colors.onSurfaceVariant; }

  friend bool operator==(const Theme&, const Theme&) = default;
};

}  // namespace jw::ui
