/*
 * Wraps a child in a Tooltip whose tip is a small inverse-surface box, at least 24 high with
 * symmetric 8 and 4 padding, holding the text in body-small.
 */
#include "platform/toolkit/material/feedback/text_tip.h"

#include "platform/toolkit/material/theme/theme.h"
#include "platform/toolkit/widgets/overlay/tooltip.h"
#include "platform/toolkit/widgets/widgets.h"

namespace jw::ui {

Control TextTip::build(BuildContext& context) const {
  // An empty text adds no tooltip at all; the child is returned unchanged.
  if (text.empty()) {
    return child;
  }
  // The tip is built in the overlay, above the theme's place: its colours are taken here.
  const Theme& theme = Theme::of(context);
  BoxDecoration box;
  box.color = theme.colors.inverseSurface;
  box.borderRadius = BorderRadius::all(4);
  // Long text is cut to one line with an ellipsis rather than wrapping.
  return Tooltip{
      .tip =
          DecoratedBox{
              .decoration = std::move(box),
              .child =
                  ConstrainedBox{
                      .constraints = {.minHeight = 24},
                      .child = Padding{.padding = EdgeInsets::symmetric(8, 4),
                                       .child = Text{.text = text,
                                                     .style = theme.text.bodySmall.merge(
                                                         {.color = theme.colors.inverseOnSurface}),
                                                     .maxLines = 1,
                                                     .ellipsis = true}}}},
      .child = child,
  };
}

}  // namespace jw::ui
