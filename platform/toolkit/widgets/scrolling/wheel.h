#pragma once

#include "platform/toolkit/foundation/axis.h"
#include "platform/toolkit/foundation/key_event.h"
#include "platform/toolkit/foundation/pointer_event.h"
#include "platform/toolkit/rendering/scroll_controller.h"

namespace jw::ui {

// Moves `controller` by a wheel event over a view along `axis`: vertical views take the wheel's
// vertical turn, horizontal ones its horizontal turn (or the vertical one with Shift held). True
// when the view took the event: it can scroll that way.
inline bool scrollByWheel(ScrollController& controller, Axis axis, const PointerEvent& event) {
  if (event.kind != PointerKind::scroll) {
    return false;
  }
  double delta = axis == Axis::vertical ? event.scrollDelta.y : event.scrollDelta.x;
  if (axis == Axis::horizontal && delta == 0 && (event.modifiers & kShift) != 0) {
    delta = event.scrollDelta.y;
  }
  if (delta == 0 || controller.maxOffset() <= 0) {
    return false;
  }
  controller.scrollBy(delta);
  return true;
}

}  // namespace jw::ui
