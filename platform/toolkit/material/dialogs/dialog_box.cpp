/*
 * Builds a dialog box as a column inside a rounded, coloured box: the title, then content or
 * message, then an end-aligned action row. Each part is left out when empty, and the parts sit 16
 * apart.
 */
#include "platform/toolkit/material/dialogs/dialog_box.h"

#include "platform/toolkit/material/theme/theme.h"
#include "platform/toolkit/widgets/widgets.h"

namespace jw::ui {

Control DialogBox::build(BuildContext& context) const {
  const Theme& theme = Theme::of(context);
  const ColorScheme& c = theme.colors;
  std::vector<Control> column;
  if (!title.empty()) {
    column.push_back(
        Text{.text = title, .style = theme.text.headlineSmall.merge({.color = c.onSurface})});
  }
  // A given content control replaces the message, so the message is ignored whenever content is
  // set.
  if (content) {
    column.push_back(content);
  } else if (!message.empty()) {
    column.push_back(
        Text{.text = message, .style = theme.text.bodyMedium.merge({.color = c.onSurfaceVariant})});
  }
  if (!actions.empty()) {
    column.push_back(Padding{
        .padding = {.top = 8},
        .child =
            Row{.mainAxisAlignment = MainAxisAlignment::end, .spacing = 8, .children = actions}});
  }
  BoxDecoration box;
  box.color = c.surfaceContainerHigh;
  box.borderRadius = BorderRadius::all(28);
  // The outer 24 padding keeps the box off the window's edges. The width constraint applies to the
  // decorated box, and the inner padding lies inside its colour.
  return Padding{
      .padding = EdgeInsets::all(24),
      .child = ConstrainedBox{
          .constraints = {.minWidth = 280, .maxWidth = 400},
          .child = DecoratedBox{
              .decoration = std::move(box),
              .child = Padding{.padding = EdgeInsets::all(24),
                               .child = Column{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                               .mainAxisSize = MainAxisSize::min,
                                               .spacing = 16,
                                               .children = std::move(column)}}}}};
}

}  // namespace jw::ui
