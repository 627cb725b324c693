#pragma once

#include <chrono>
#include <memory>

#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/widgets/control.h"
#include "platform/toolkit/widgets/state.h"

namespace jw::ui {

// Shows `tip` (the Material layer draws it) under `child`, centred, once the mouse has rested
// over the child for `wait`; it goes when the mouse leaves or presses.
struct Tooltip {
  Key key{};
  Control tip{};
  std::chrono::milliseconds wait{500};
  Control child{};

  std::unique_ptr<StateBase> createState() const;
};

}  // namespace jw::ui
