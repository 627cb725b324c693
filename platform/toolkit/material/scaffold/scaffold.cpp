/*
 * Lays a page out as a column stretched across its width: the app bar on top when one is set, then
 * the rest filled by a snack bar host over a stack.
 */
#include "platform/toolkit/material/scaffold/scaffold.h"

#include "platform/toolkit/material/theme/theme.h"
#include "platform/toolkit/widgets/overlay/snack_bar_host.h"
#include "platform/toolkit/widgets/widgets.h"

namespace jw::ui {

Control Scaffold::build(BuildContext& context) const {
  std::vector<Control> layers{
      Positioned{.left = 0, .top = 0, .right = 0, .bottom = 0, .child = body}};
  // The body layer always pins to all four edges. The buttons' row is added only when there are
  // buttons, and stays as narrow as its children.
  if (!floatingButtons.empty()) {
    layers.push_back(Positioned{
        .right = 16,
        .bottom = 16,
        .child =
            Row{.mainAxisSize = MainAxisSize::min, .spacing = 16, .children = floatingButtons}});
  }
  std::vector<Control> column;
  if (appBar) {
    column.push_back(appBar);
  }
  column.push_back(Expanded{
      .child = SnackBarHost{.child = Stack{.expand = true, .children = std::move(layers)}}});
  BoxDecoration background;
  background.color = Theme::of(context).colors.surface;
  return DecoratedBox{.decoration = std::move(background),
                      .child = Column{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                      .children = std::move(column)}};
}

}  // namespace jw::ui
