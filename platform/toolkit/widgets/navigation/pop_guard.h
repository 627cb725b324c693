#pragma once

#include <functional>
#include <memory>

#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/widgets/control.h"
#include "platform/toolkit/widgets/state.h"

namespace jw::ui {

// Put inside a page: decides whether pops that ask first (back requests) may take the page off,
// and is told of every attempt to pop the page, with whether the page was popped.
struct PopGuard {
  Key key{};
  bool allowsPop = true;
  std::function<void(bool popped)> onPopAttempt{};
  Control child{};

  std::unique_ptr<StateBase> createState() const;
};

}  // namespace jw::ui
