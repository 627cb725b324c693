#pragma once

#include <any>
#include <functional>
#include <memory>

#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/widgets/control.h"
#include "platform/toolkit/widgets/state.h"

namespace jw::ui {

// Something the user can pick up and drop on a DragTarget: a drag starts when the pointer
// moves past the drag slop with the button held (no long press); a press that moves less
// stays a tap of the child. While it lasts, `feedback` follows the pointer
// above everything, keeping the offset at which the child was grabbed, and `childWhenDragging`
// stands in the child's place (the child itself when empty).
struct Draggable {
  Key key{};
  std::any data{};
  Control child{};
  Control feedback{};
  Control childWhenDragging{};
  std::function<void()> onDragStarted{};
  // The drag ended; true when a target took the drop.
  std::function<void(bool accepted)> onDragEnd{};

  std::unique_ptr<StateBase> createState() const;
};

}  // namespace jw::ui
