/*
 * Builds the bar as a rounded box in the theme's inverse colours, 12 pixels in from the edges,
 * with `message` moved into its text. It then hands the bar to the SnackBarController that
 * `context` leads to.
 */
#include "widgets/snack_message.h"

#include "platform/toolkit/material/theme/theme.h"
#include "platform/toolkit/widgets/overlay/snack_bar_host.h"
#include "platform/toolkit/widgets/widgets.h"

namespace jotwell {

using namespace jw::ui;

void showSnackMessage(BuildContext& context, std::string message) {
  const Theme& theme = Theme::of(context);
  Control bar = Container{
      .margin = EdgeInsets::all(12),
      .padding = EdgeInsets::symmetric(16, 14),
      .decoration =
          BoxDecoration{.color = theme.colors.inverseSurface, .borderRadius = BorderRadius::all(4)},
      .child = Text{.text = std::move(message),
                    .style = theme.text.bodyMedium.merge({.color = theme.colors.inverseOnSurface})},
  };
  // The result of `show` is dropped, so the caller neither waits for the bar nor learns when it
  // goes.
  static_cast<void>(SnackBarController::of(context).show(SnackBarRequest{.content = bar}));
}

}  // namespace jotwell
