#pragma once

#include <chrono>

#include "platform/toolkit/foundation/pointer_event.h"

namespace jw::ui {

// How far a pointer may move before a press stops being a tap, in logical pixels.
inline constexpr double kTapSlop = 18;
// How far it must move, with the button held, before a drag starts: a mouse is precise.
inline constexpr double kTouchDragSlop = 18;
inline constexpr double kMouseDragSlop = 4;
inline constexpr std::chrono::milliseconds kLongPressTimeout{500};
// A second tap this soon after the first, and this near it, makes a double tap.
inline constexpr std::chrono::milliseconds kDoubleTapTimeout{300};
inline constexpr double kDoubleTapSlop = 24;

inline double dragSlopFor(PointerDevice device) {
  return device == PointerDevice::mouse ? kMouseDragSlop : kTouchDragSlop;
}

}  // namespace jw::ui
