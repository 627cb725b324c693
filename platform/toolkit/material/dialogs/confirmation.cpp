#include "platform/toolkit/material/dialogs/confirmation.h"

#include "platform/toolkit/material/buttons/buttons.h"
#include "platform/toolkit/material/dialogs/dialog_box.h"
#include "platform/toolkit/widgets/navigation/navigator.h"
#include "platform/toolkit/widgets/overlay/dialog.h"
#include "platform/toolkit/widgets/widgets.h"

namespace jw::ui {
namespace {

// The dialog's box, closing the dialog from its own place in the dialog's page.
struct ConfirmationBox {
  Key key{};
  Confirmation what;

  Control build(BuildContext& context) const {
    // The place lives as long as its buttons can be pressed.
    auto close = [&context](bool result) { NavigatorController::of(context).pop(result); };
    return DialogBox{
        .title = what.title,
        .message = what.message,
        .actions = {TextButton{.label = "Cancel", .onPressed = [close] { close(false); }},
                    FilledButton{.label = what.action, .onPressed = [close] { close(true); }}},
    };
  }
};

}  // namespace

async::Future<std::optional<bool>> showConfirmation(BuildContext& context, Confirmation what) {
  return showDialog<bool>(context, [what = std::move(what)](BuildContext&) {
    return Control(ConfirmationBox{.what = what});
  });
}

}  // namespace jw::ui
