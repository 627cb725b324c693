/*
 * Builds a snack bar's look from the caller's theme and hands it to the nearest
 * SnackBarController. The row holds the message, clipped to two ellipsized lines, and an optional
 * action button. The finished control goes into a request together with the bar's duration and
 * callback, and the host's future is returned unchanged.
 */
#include "platform/toolkit/material/feedback/snack_bar.h"

#include "platform/toolkit/material/ink/ink_surface.h"
#include "platform/toolkit/material/style/elevation.h"
#include "platform/toolkit/material/theme/theme.h"
#include "platform/toolkit/widgets/widgets.h"

namespace jw::ui {
namespace {

// The tap calls the host's runAction, not the bar's onAction directly; onAction reaches the host
// only through the request built below.
Control action(const Theme& theme, const std::string& label, SnackBarController& host) {
  return InkSurface{
      .content = theme.colors.inversePrimary,
      .radius = BorderRadius::all(20),
      .onTap = [&host] { host.runAction(); },
      .child =
          SizedBox{.height = 40,
                   .child = Padding{
                       .padding = {.left = 12, .right = 12},
                       .child = Center{.child = Text{.text = label,
                                                     .style = theme.text.labelLarge.merge(
                                                         {.color = theme.colors.inversePrimary}),
                                                     .maxLines = 1}}}}};
}

}  // namespace

async::Future<SnackBarClosed> showSnackBar(BuildContext& context, SnackBar bar) {
  // The bar is built in the host's place: its look is taken here.
  const Theme& theme = Theme::of(context);
  SnackBarController& host = SnackBarController::of(context);
  std::vector<Control> row{
      Expanded{.child = Padding{.padding = {.top = 14, .bottom = 14},
                                .child = Text{.text = bar.message,
                                              .style = theme.text.bodyMedium.merge(
                                                  {.color = theme.colors.inverseOnSurface}),
                                              .maxLines = 2,
                                              .ellipsis = true}}}};
  // hasAction also narrows the row's right padding from 16 to 8 further down, where the action's
  // own 12 of inner padding adds to it.
  const bool hasAction = !bar.actionLabel.empty();
  if (hasAction) {
    row.push_back(action(theme, bar.actionLabel, host));
  }
  BoxDecoration box;
  box.color = theme.colors.inverseSurface;
  box.borderRadius = BorderRadius::all(4);
  box.shadows = shadowsOf(Elevation::level3, theme.colors.shadow);
  // heightFactor 1 makes the Align only as tall as the bar, pinned to the bottom centre. The 600
  // cap keeps the bar from stretching across wide windows.
  Control content = Padding{
      .padding = EdgeInsets::all(16),
      .child = Align{
          .alignment = Alignment::bottomCenter(),
          .heightFactor = 1.0,
          .child = ConstrainedBox{
              .constraints = {.maxWidth = 600},
              .child = DecoratedBox{
                  .decoration = std::move(box),
                  .child = ConstrainedBox{
                      .constraints = {.minHeight = 48},
                      .child = Padding{.padding = {.left = 16, .right = hasAction ? 8.0 : 16.0},
                                       .child = Row{.spacing = 8, .children = std::move(row)}}}}}}};
  // The request carries the built content, the duration and the bar's onAction.
  return host.show(SnackBarRequest{
      .content = std::move(content), .duration = bar.duration, .onAction = bar.onAction});
}

}  // namespace jw::ui
