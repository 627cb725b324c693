/*
 * Builds the app bar as a 64-high row: an optional leading control, a one-line title filling the
 * remaining width, then the actions. The optional bottom control sits below the row, all on the
 * surface colour. Icons in the row default to size 24 in onSurfaceVariant through `IconDefaults`.
 */
#include "platform/toolkit/material/scaffold/app_bar.h"

#include "platform/toolkit/material/theme/theme.h"
#include "platform/toolkit/widgets/widgets.h"

namespace jw::ui {

Control AppBar::build(BuildContext& context) const {
  const Theme& theme = Theme::of(context);
  std::vector<Control> row;
  // The leading control is added only when it tests true.
  if (leading) {
    row.push_back(leading);
  }
  // The title is inset 4 after a leading control and 12 without one; with the row's own 4 of
  // padding, a title with no leading control starts 16 from the edge. It is cut to one line ending
  // in an ellipsis.
  row.push_back(Expanded{.child = Padding{.padding = {.left = leading ? 4.0 : 12.0},
                                          .child = Text{.text = title,
                                                        .style = theme.text.titleLarge.merge(
                                                            {.color = theme.colors.onSurface}),
                                                        .maxLines = 1,
                                                        .ellipsis = true}}});
  // Actions keep their given order, after the title.
  for (const Control& action : actions) {
    row.push_back(action);
  }
  std::vector<Control> column{
      SizedBox{.height = 64,
               .child = Padding{.padding = {.left = 4, .right = 4},
                                .child = Inherited<IconDefaults>{
                                    .value = {.size = 24, .color = theme.colors.onSurfaceVariant},
                                    .child = Row{.children = std::move(row)}}}}};
  // The bottom control is stacked under the 64-high row, so the bar's height is 64 plus the
  // bottom's height.
  if (bottom) {
    column.push_back(bottom);
  }
  BoxDecoration background;
  background.color = theme.colors.surface;
  // The column stretches its children so the row and the bottom control span the full width.
  return DecoratedBox{.decoration = std::move(background),
                      .child = Column{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                      .mainAxisSize = MainAxisSize::min,
                                      .children = std::move(column)}};
}

}  // namespace jw::ui
