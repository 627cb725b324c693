#pragma once

#include <optional>
#include <string>

#include "platform/async/future.h"
#include "platform/toolkit/widgets/build_context.h"

namespace jotwell {

// Asks the user to confirm an action in a modal dialog over the page at `context`: `title`,
// `message`, and two actions, left to right: "Cancel" (a text button), which gives false, and a
// filled button named for the action ("Delete"), which gives true. Closing the dialog any other
// way (a press outside it, Escape) gives none. Event loop thread.
jw::async::Future<std::optional<bool>> showConfirmationDialog(jw::ui::BuildContext& context,
                                                              std::string title,
                                                              std::string message,
                                                              std::string action);

}  // namespace jotwell
