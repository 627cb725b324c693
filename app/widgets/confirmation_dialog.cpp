/*
 * Shows a dialog with Cancel and one action button. The builder returns copies of a single card,
 * and all of those copies share one closed flag.
 */
#include "widgets/confirmation_dialog.h"

#include <memory>

#include "platform/toolkit/material/buttons/buttons.h"
#include "platform/toolkit/widgets/overlay/dialog.h"
#include "platform/toolkit/widgets/widgets.h"
#include "widgets/dialog_card.h"

namespace jotwell {
namespace {

using namespace jw::ui;

struct ConfirmationCard {
  std::string title;
  std::string message;
  std::string action;
  // Shared, so that every copy of the card sees the same flag.
  std::shared_ptr<bool> closed;

  Control build(BuildContext& context) const {
    // A second press before the dialog has gone must not pop the page beneath it.
    auto close = [navigator = &NavigatorController::of(context), closed = closed](bool value) {
      if (!*closed) {
        *closed = true;
        // Cancel pops with false and the action button pops with true.
        navigator->pop(value);
      }
    };
    return DialogCard{
        .title = title,
        .content = Text{.text = message},
        .actions = {TextButton{.label = "Cancel", .onPressed = [close] { close(false); }},
                    FilledButton{.label = action, .onPressed = [close] { close(true); }}},
    };
  }
};

}  // namespace

jw::async::Future<std::optional<bool>> showConfirmation(BuildContext& context, std::string title,
                                                        std::string message, std::string action) {
  // Each dialog gets its own flag, starting false, so separate dialogs never block one another.
  const ConfirmationCard card{.title = std::move(title),
                              .message = std::move(message),
                              .action = std::move(action),
                              .closed = std::make_shared<bool>(false)};
  return showDialog<bool>(context, [card](BuildContext&) -> Control { return card; });
}

}  // namespace jotwell
