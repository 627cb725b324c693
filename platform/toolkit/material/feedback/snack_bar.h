#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "platform/async/future.h"
#include "platform/toolkit/widgets/build_context.h"
#include "platform/toolkit/widgets/overlay/snack_bar_host.h"

namespace jw::ui {

// A short message along the bottom of the page, with an optional action ("Undo").
struct SnackBar {
  std::string message;
  std::string actionLabel{};
  std::function<void()> onAction{};
  std::chrono::milliseconds duration{4000};
};

// Queues `bar` on the snack bar place above `context` (the page's scaffold, else the window's):
// the message in body-medium on the inverse surface, the action in the inverse primary colour at
// its end, up to 600 wide and 16 above the bottom edge. The future says why the bar went.
async::Future<SnackBarClosed> showSnackBar(BuildContext& context, SnackBar bar);

}  // namespace jw::ui
