#include "widgets/confirmation_dialog.h"

#include "platform/toolkit/material/buttons/buttons.h"
#include "platform/toolkit/material/style/elevation.h"
#include "platform/toolkit/material/theme/theme.h"
#include "platform/toolkit/widgets/overlay/dialog.h"
#include "platform/toolkit/widgets/widgets.h"

namespace jotwell {
namespace {

using namespace jw::ui;

struct ConfirmationDialog {
  std::string title;
  std::string message;
  std::string action;

  Control build(BuildContext& context) const {
    const Theme& theme = Theme::of(context);
    const auto close = [&context](bool confirmed) {
      return [&context, confirmed] { NavigatorController::of(context).pop(confirmed); };
    };
    return ConstrainedBox{
        .constraints = {.minWidth = 280, .maxWidth = 400},
        .child = Container{.padding = EdgeInsets::all(24),
                           .decoration = BoxDecoration{.color = theme.colors.surfaceContainerHigh,
                                                       .borderRadius = BorderRadius::all(28),
                                                       .shadows = shadowsOf(Elevation::level3,
                                                                            theme.colors.shadow)},
                           .child = Column{.crossAxisAlignment = CrossAxisAlignment::start,
                                           .mainAxisSize = MainAxisSize::min,
                                           .children =
                                               {
                                                   Text{.text = title,
                                                        .style = theme.text.headlineSmall},
                                                   SizedBox{.height = 16},
                                                   Text{.text = message,
                                                        .style = theme.text.bodyMedium.merge(
                                                            {.color = theme.hint()})},
                                                   SizedBox{.height = 24},
                                                   Row{.mainAxisAlignment = MainAxisAlignment::end,
                                                       .spacing = 8,
                                                       .children =
                                                           {
                                                               TextButton{.label = "Cancel",
                                                                          .onPressed = close(
                                                                              false)},
                                                               FilledButton{.label = action,
                                                                            .onPressed = close(
                                                                                true)},
                                                           }},
                                               }}}};
  }
};

}  // namespace

jw::async::Future<std::optional<bool>> showConfirmationDialog(BuildContext& context,
                                                              std::string title,
                                                              std::string message,
                                                              std::string action) {
  return showDialog<bool>(
      context,
      [dialog = ConfirmationDialog{std::move(title), std::move(message), std::move(action)}](
          BuildContext&) -> Control { return dialog; });
}

}  // namespace jotwell
