#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "platform/async/future.h"
#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/widgets/build_context.h"
#include "platform/toolkit/widgets/control.h"
#include "platform/toolkit/widgets/state.h"

namespace jw::ui {

// Why a snack bar went.
enum class SnackBarClosed { timeout, action, dismissed };

struct SnackBarRequest {
  // What the bar shows (the Material layer draws it), along the bottom edge.
  Control content{};
  std::chrono::milliseconds duration{4000};
  // Run when the bar's action is chosen (SnackBarController::runAction).
  std::function<void()> onAction{};
};

// Shows snack bars over `child` along its bottom edge, one at a time, in the order asked for;
// each goes after its duration, or earlier when closed.
struct SnackBarHost {
  Key key{};
  Control child{};

  std::unique_ptr<StateBase> createState() const;
};

// What screens do with the snack bar host above them. Event loop thread.
class SnackBarController {
 public:
  // The host above `context`; throws ControlError when there is none.
  static SnackBarController& of(BuildContext& context);

  // Queues a bar; the future says why it went.
  virtual async::Future<SnackBarClosed> show(SnackBarRequest request) = 0;
  // Closes the bar shown now, if any; the next one follows.
  virtual void hideCurrent(SnackBarClosed reason = SnackBarClosed::dismissed) = 0;
  // Closes the bar shown now for its action and runs the action.
  virtual void runAction() = 0;
  // How many bars are shown or waiting.
  virtual std::size_t pending() const = 0;

 protected:
  ~SnackBarController() = default;
};

}  // namespace jw::ui
