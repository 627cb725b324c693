#pragma once

#include <functional>
#include <memory>

#include "platform/async/future.h"
#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/widgets/control.h"
#include "platform/toolkit/widgets/state.h"

namespace jw::ui {

// Put inside a page whose work must not be lost when the window closes. When the user asks to
// close the window, `beforeClose` runs: true lets the window close, false (after the page has
// shown why) keeps it open. Asked through the WindowCloseScope above it; without one it is never
// asked.
struct WindowCloseGuard {
  Key key{};
  std::function<async::Future<bool>()> beforeClose{};
  Control child{};

  std::unique_ptr<StateBase> createState() const;
};

}  // namespace jw::ui
