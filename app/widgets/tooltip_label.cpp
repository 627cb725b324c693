/*
 * Wraps `child` in a Tooltip whose tip is a small rounded label in the theme's inverse colours,
 * set 4 pixels below its top margin; `text` and `child` are moved in, so the caller's copies are
 * used up.
 */
#include "widgets/tooltip_label.h"

#include "platform/toolkit/material/theme/theme.h"
#include "platform/toolkit/widgets/overlay/tooltip.h"
#include "platform/toolkit/widgets/widgets.h"

namespace jotwell {

using namespace jw::ui;

Control withTooltip(BuildContext& context, std::string text, Control child) {
  const Theme& theme = Theme::of(context);
  // The label merges only a colour into bodySmall, so its size and weight follow the theme.
  return Tooltip{.tip = Container{.margin = {.top = 4},
                                  .padding = EdgeInsets::symmetric(8, 4),
                                  .decoration = BoxDecoration{.color = theme.colors.inverseSurface,
                                                              .borderRadius = BorderRadius::all(4)},
                                  .child = Text{.text = std::move(text),
                                                .style = theme.text.bodySmall.merge(
                                                    {.color = theme.colors.inverseOnSurface})}},
                 .child = std::move(child)};
}

}  // namespace jotwell
