#pragma once

#include <memory>

#include "platform/toolkit/foundation/axis.h"
#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/rendering/scroll_controller.h"
#include "platform/toolkit/widgets/control.h"
#include "platform/toolkit/widgets/state.h"

namespace jw::ui {

// Makes the scrolling view `child`, moved by `controller`, one that drags scroll when held near
// its edges. Scrolling views put it around themselves.
struct DragScrollArea {
  Key key{};
  ScrollController* controller = nullptr;
  Axis axis = Axis::vertical;
  Control child{};

  std::unique_ptr<StateBase> createState() const;
};

}  // namespace jw::ui
