/*
 * Builds a card as one InkSurface whose content colour, 12 radius, tap handler and child are
 * shared by all variants. The switch only adds the variant's container, shadow or border.
 */
#include "platform/toolkit/material/containment/card.h"

#include "platform/toolkit/material/ink/ink_surface.h"
#include "platform/toolkit/material/style/elevation.h"
#include "platform/toolkit/material/theme/theme.h"
#include "platform/toolkit/widgets/widgets.h"

namespace jw::ui {

Control Card::build(BuildContext& context) const {
  const ColorScheme& c = Theme::of(context).colors;
  InkSurface surface{
      .content = c.onSurface, .radius = BorderRadius::all(12), .onTap = onTap, .child = child};
  switch (variant) {
    case CardVariant::elevated:
      surface.container = c.surfaceContainerLow;
      surface.shadows = shadowsOf(Elevation::level1, c.shadow);
      break;
    case CardVariant::filled:
      surface.container = c.surfaceContainerHighest;
      break;
    // Only this variant gets a border: a one-unit line in outline-variant over the plain surface.
    case CardVariant::outlined:
      surface.container = c.surface;
      surface.border = BorderSide{.color = c.outlineVariant, .width = 1};
      break;
  }
  return surface;
}

}  // namespace jw::ui
