#pragma once

#include <optional>
#include <string>

#include "platform/async/future.h"
#include "platform/toolkit/widgets/build_context.h"

namespace jw::ui {

// What a confirmation asks: "Delete this note?", "This cannot be undone.", "Delete".
struct Confirmation {
  std::string title;
  std::string message;
  // The filled button's label, named for what it confirms.
  std::string action;
};

// Shows a modal dialog asking `what` over the page of `context`, with a "Cancel" text button
// and the action's filled button, left to right. The future gives true for the action, false for
// "Cancel", and none when the dialog is closed otherwise (a press outside it, Escape).
async::Future<std::optional<bool>> showConfirmation(BuildContext& context, Confirmation what);

}  // namespace jw::ui
