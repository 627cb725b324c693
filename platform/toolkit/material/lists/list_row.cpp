/*
 * Builds a Material list row: a headline, optional supporting text, and leading and trailing
 * controls given 24-unit icon defaults, laid out in a Row inside an InkSurface that taps through
 * onTap. The row's height and its vertical alignment come from the line count.
 */
#include "platform/toolkit/material/lists/list_row.h"

#include "platform/toolkit/material/ink/ink_surface.h"
#include "platform/toolkit/material/theme/theme.h"
#include "platform/toolkit/widgets/widgets.h"

namespace jw::ui {

Control ListRow::build(BuildContext& context) const {
  const Theme& theme = Theme::of(context);
  // Without supporting text the row has one line even when threeLine is set. Heights are 56, 72
  // and 88 for one, two and three lines.
  const int lines = supporting.empty() ? 1 : threeLine ? 3 : 2;
  const double height = lines == 1 ? 56 : lines == 2 ? 72 : 88;
  std::vector<Control> texts{
      Text{.text = headline,
           .style = theme.text.bodyLarge.merge({.color = theme.colors.onSurface}),
           .maxLines = 1,
           .ellipsis = true}};
  // In a three-line row the supporting text may take two lines and share the space under the
  // headline.
  if (!supporting.empty()) {
    texts.push_back(
        Text{.text = supporting,
             .style = theme.text.bodyMedium.merge({.color = theme.colors.onSurfaceVariant}),
             .maxLines = threeLine ? 2 : 1,
             .ellipsis = true});
  }
  std::vector<Control> parts;
  if (leading) {
    parts.push_back(Inherited<IconDefaults>{
        .value = {.size = 24, .color = theme.colors.onSurfaceVariant}, .child = leading});
  }
  parts.push_back(Expanded{.child = Column{.mainAxisAlignment = MainAxisAlignment::center,
                                           .crossAxisAlignment = CrossAxisAlignment::start,
                                           .children = std::move(texts)}});
  if (trailing) {
    parts.push_back(Inherited<IconDefaults>{
        .value = {.size = 24, .color = theme.colors.onSurfaceVariant}, .child = trailing});
  }
  // With onTap null the InkSurface is disabled, so the row shows no hover, ripple or focus. The
  // right padding is 8 beside a trailing control and 24 otherwise. Three-line rows align their
  // parts to the top.
  return InkSurface{
      .content = theme.colors.onSurface,
      .onTap = onTap,
      .child =
          SizedBox{
              .height = height,
              .child = Padding{.padding = {.left = 16,
                                           .top = 8,
                                           .right = trailing ? 8.0 : 24.0,
                                           .bottom = 8},
                               .child = Row{.crossAxisAlignment = lines == 3
                                                                      ? CrossAxisAlignment::start
                                                                      : CrossAxisAlignment::center,
                                            .spacing = 16,
                                            .children = std::move(parts)}},
          },
  };
}

}  // namespace jw::ui
