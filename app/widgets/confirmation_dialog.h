#pragma once

#include <optional>
#include <string>

#include "platform/async/future.h"
#include "platform/toolkit/widgets/build_context.h"

namespace jotwell {

// Asks the user to confirm an action in a modal dialog with a title, a message, "Cancel" and a
// filled button named for the action ("Delete", "Sign out"). Gives true for the action, false
// for "Cancel", and none when the dialog is closed otherwise (a press outside it, Escape).
jw::async::Future<std::optional<bool>> showConfirmation(jw::ui::BuildContext& context,
                                                        std::string title, std::string message,
                                                        std::string action);

}  // namespace jotwell
