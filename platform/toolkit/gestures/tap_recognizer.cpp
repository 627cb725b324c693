/*
 * Recognizes taps on one pointer. addPointer reports onTapDown at once. A move past kTapSlop or a
 * cancel gives up the pointer. A tap completes in finish only when both the release and
 * acceptGesture have come, in either order. A rejection drops the pointer and runs onTapCancel.
 * finish compares each tap with the one before it to find a double tap.
 */
#include "platform/toolkit/gestures/tap_recognizer.h"

#include "platform/toolkit/gestures/gesture_settings.h"

namespace jw::ui {

void TapRecognizer::addPointer(const PointerEvent& down) {
  // One pointer at a time; a mouse press without the primary button is ignored.
  if (pointer_ || (down.device == PointerDevice::mouse && !(down.buttons & kPrimaryButton))) {
    return;
  }
  pointer_ = down.pointer;
  downAt_ = down.position;
  downTime_ = down.time;
  // Both flags start false for each press; finish runs when the second of them becomes true.
  won_ = false;
  released_ = false;
  enterArena(down.pointer);
  if (callbacks_.onTapDown) {
    callbacks_.onTapDown(down.local);
  }
}

void TapRecognizer::handleEvent(const PointerEvent& event) {
  if (!pointer_ || event.pointer != *pointer_) {
    return;
  }
  switch (event.kind) {
    case PointerKind::move:
      if ((event.position - downAt_).distance() > kTapSlop) {
        giveUp(event.pointer);
      }
      break;
    case PointerKind::up:
      released_ = true;
      if (won_) {
        finish();
      }
      break;
    case PointerKind::cancel:
      giveUp(event.pointer);
      break;
    default:
      break;
  }
}

void TapRecognizer::acceptGesture(std::int64_t pointer) {
  if (!pointer_ || pointer != *pointer_) {
    return;
  }
  won_ = true;
  if (released_) {
    finish();
  }
}

void TapRecognizer::rejectGesture(std::int64_t pointer) {
  if (!pointer_ || pointer != *pointer_) {
    return;
  }
  stopFollowing(pointer);
  pointer_.reset();
  if (callbacks_.onTapCancel) {
    callbacks_.onTapCancel();
  }
}

void TapRecognizer::finish() {
  stopFollowing(*pointer_);
  pointer_.reset();
  // A double tap needs the downs to be close in both time and place: with the previous down at 1.0
  // s and this one at 1.2 s, the 0.2 s gap counts if kDoubleTapTimeout is at least that and the
  // positions are within kDoubleTapSlop.
  const bool doubleTap = lastTapTime_ && downTime_ - *lastTapTime_ <= kDoubleTapTimeout &&
                         (downAt_ - lastTapAt_).distance() <= kDoubleTapSlop;
  // After a double tap the history is cleared, so three quick taps give tap, double tap, tap
  // rather than two double taps.
  lastTapTime_ = doubleTap ? std::nullopt : std::optional(downTime_);
  lastTapAt_ = downAt_;
  // Copies: a callback may replace the callbacks.
  const Callbacks callbacks = callbacks_;
  if (callbacks.onTap) {
    callbacks.onTap();
  }
  if (doubleTap && callbacks.onDoubleTap) {
    callbacks.onDoubleTap();
  }
}

}  // namespace jw::ui
