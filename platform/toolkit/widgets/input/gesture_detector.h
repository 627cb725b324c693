#pragma once

#include <functional>
#include <memory>

#include "platform/toolkit/foundation/callbacks.h"
#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/foundation/mouse_cursor.h"
#include "platform/toolkit/gestures/drag_recognizer.h"
#include "platform/toolkit/rendering/hit_behavior.h"
#include "platform/toolkit/widgets/control.h"
#include "platform/toolkit/widgets/state.h"

namespace jw::ui {

// Recognises gestures on `child`: taps (and double taps), long presses, drags (free, or along
// one axis: a horizontal swipe). Only the gestures given callbacks take part in the arena, so a
// detector without callbacks does nothing. Positions are in the detector's space.
struct GestureDetector {
  Key key{};
  std::function<void(Offset local)> onTapDown{};
  Callback onTapCancel{};
  Callback onTap{};
  Callback onDoubleTap{};
  std::function<void(Offset local)> onLongPress{};
  Callback onLongPressUp{};
  DragAxis dragAxis = DragAxis::free;
  std::function<void(Offset local)> onDragStart{};
  std::function<void(Offset delta, Offset local)> onDragUpdate{};
  std::function<void(Offset velocity)> onDragEnd{};
  Callback onDragCancel{};
  MouseCursor cursor = MouseCursor::defer;
  HitBehavior behavior = HitBehavior::opaque;
  Control child{};

  std::unique_ptr<StateBase> createState() const;
};

}  // namespace jw::ui
