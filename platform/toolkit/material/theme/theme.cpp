/*
 * Builds a theme from a seed colour, with every text style coloured by the scheme's on-surface
 * colour.
 */
#include "platform/toolkit/material/theme/theme.h"

namespace jw::ui {

Theme Theme::fromSeed(Color seed, Brightness brightness) {
  const ColorScheme colors = ColorScheme::fromSeed(seed, brightness);
  return Theme{.colors = colors, .text = Typography::standard(colors.onSurface)};
}

}  // namespace jw::ui
