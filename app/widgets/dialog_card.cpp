/*
 * Lays out a modal dialog's card as a column with the title, the optional content and a
 * right-aligned row of actions. The column sits in a rounded panel of fixed width, with 24 units
 * of padding both around the panel and inside it.
 */
#include "widgets/dialog_card.h"

#include "platform/toolkit/material/theme/theme.h"
#include "platform/toolkit/widgets/widgets.h"

namespace jotwell {

using namespace jw::ui;

namespace {

// Wide enough for a two-line message; a narrower window narrows it.
constexpr double kWidth = 400;

}  // namespace

Control DialogCard::build(BuildContext& context) const {
  const Theme& theme = Theme::of(context);
  std::vector<Control> parts{Text{
      .text = title, .style = theme.text.headlineSmall.merge({.color = theme.colors.onSurface})}};
  // An empty content adds nothing, so the actions follow the title at the column's 16-unit
  // spacing. Content that is set is wrapped so that plain text in it takes the body style in the
  // variant colour.
  if (content) {
    parts.push_back(DefaultTextStyle{
        .style = theme.text.bodyMedium.merge({.color = theme.colors.onSurfaceVariant}),
        .child = content});
  }
  // The row takes the full width, so its end alignment puts the actions against the right edge.
  parts.push_back(Row{.mainAxisAlignment = MainAxisAlignment::end,
                      .mainAxisSize = MainAxisSize::max,
                      .spacing = 8,
                      .children = actions});
  return Padding{
      .padding = EdgeInsets::all(24),
      .child = SizedBox{.width = kWidth,
                        .child = Container{
                            .padding = EdgeInsets::all(24),
                            .decoration = BoxDecoration{.color = theme.colors.surfaceContainerHigh,
                                                        .borderRadius = BorderRadius::all(28)},
                            .child = Column{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                            .mainAxisSize = MainAxisSize::min,
                                            .spacing = 16,
                                            .children = std::move(parts)},
                        }}};
}

}  // namespace jotwell
