/*
 * Builds a round icon button: a square of 40, or 32 when compact, holding a centred 24 or 20 icon
 * on an ink surface whose radius is half the side, so it is a circle, all inside a text tip. The
 * icon colour is `color`, or on-surface-variant when none is given, and it is dimmed when
 * onPressed is empty.
 */
#include "platform/toolkit/material/buttons/icon_button.h"

#include "platform/toolkit/material/feedback/text_tip.h"
#include "platform/toolkit/material/ink/ink_surface.h"
#include "platform/toolkit/material/style/state_layers.h"
#include "platform/toolkit/material/theme/theme.h"
#include "platform/toolkit/widgets/widgets.h"

namespace jw::ui {

Control IconButton::build(BuildContext& context) const {
  const Theme& theme = Theme::of(context);
  const double extent = compact ? 32 : 40;
  // `color` applies only while enabled; a disabled button always uses the dimmed on-surface
  // colour.
  const Color content = onPressed
                            ? color.value_or(theme.colors.onSurfaceVariant)
                            : theme.colors.onSurface.withOpacity(state_layer::disabledContent);
  return TextTip{.text = tooltip,
                 .child = SizedBox{
                     .width = extent,
                     .height = extent,
                     .child =
                         InkSurface{
                             .content = content,
                             .radius = BorderRadius::all(extent / 2),
                             .onTap = onPressed,
                             .child = Center{.child = RawIcon{.icon = icon,
                                                              .size = compact ? 20.0 : 24.0,
                                                              .color = content}},
                         },
                 }};
}

}  // namespace jw::ui
