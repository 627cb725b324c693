/*
 * Recognizes a press held on one pointer. addPointer follows a touch or primary-button press and
 * starts a kLongPressTimeout timer. onLongPress fires only after both the timer has run and
 * acceptGesture has been called, in either order. Before firing, a move past kTapSlop, a cancel or
 * a rejection resets the recognizer; a release after firing runs onLongPressUp. The timer id, the
 * pointer and the three flags are the state these methods share.
 */
#include "platform/toolkit/gestures/long_press_recognizer.h"

#include "platform/toolkit/gestures/gesture_settings.h"

namespace jw::ui {

LongPressRecognizer::~LongPressRecognizer() {
  // The timer callback captures `this`, so a pending timer must be cancelled before the object
  // goes away.
  stopTimer();
}

void LongPressRecognizer::addPointer(const PointerEvent& down) {
  // Only one pointer is followed at a time, and a mouse press without the primary button is
  // ignored.
  if (pointer_ || (down.device == PointerDevice::mouse && !(down.buttons & kPrimaryButton))) {
    return;
  }
  pointer_ = down.pointer;
  downAt_ = down.position;
  downLocal_ = down.local;
  accepted_ = timeUp_ = fired_ = false;
  enterArena(down.pointer);
  // The lambda holds this pointer id by value, so claim targets the press that started the timer
  // even if pointer_ has changed since.
  const std::int64_t pointer = down.pointer;
  timer_ = async::EventLoop::current().startTimer(kLongPressTimeout, [this, pointer] {
    // The timer has already run, so a later stopTimer must not try to cancel its id.
    timer_.reset();
    timeUp_ = true;
    if (accepted_) {
      fire();
    } else {
      // Not yet chosen by the arena, so it claims the pointer; acceptGesture then fires at once
      // because timeUp_ is already true.
      claim(pointer);
    }
  });
}

void LongPressRecognizer::handleEvent(const PointerEvent& event) {
  if (!pointer_ || event.pointer != *pointer_) {
    return;
  }
  switch (event.kind) {
    case PointerKind::move:
      // Once fired, movement is ignored so that the release still reaches onLongPressUp.
      if (!fired_ && (event.position - downAt_).distance() > kTapSlop) {
        giveUp(event.pointer);
        reset();
      }
      break;
    case PointerKind::up: {
      // Both values are taken before giveUp and reset run, and the callback is a copy, so it runs
      // after the recognizer is idle and survives a setCallbacks made from inside it.
      const bool fired = fired_;
      const auto onUp = callbacks_.onLongPressUp;
      if (!accepted_) {
        giveUp(event.pointer);
      }
      reset();
      if (fired && onUp) {
        onUp();
      }
      break;
    }
    case PointerKind::cancel:
      giveUp(event.pointer);
      reset();
      break;
    default:
      break;
  }
}

void LongPressRecognizer::acceptGesture(std::int64_t pointer) {
  if (!pointer_ || pointer != *pointer_) {
    return;
  }
  accepted_ = true;
  if (timeUp_) {
    fire();
  }
}

void LongPressRecognizer::rejectGesture(std::int64_t pointer) {
  if (pointer_ && pointer == *pointer_) {
    reset();
  }
}

void LongPressRecognizer::fire() {
  fired_ = true;
  if (callbacks_.onLongPress) {
    callbacks_.onLongPress(downLocal_);
  }
}

void LongPressRecognizer::stopTimer() {
  // The id is cancelled only when the current thread has an event loop; otherwise it is just
  // forgotten.
  if (timer_ && async::EventLoop::currentOrNull() != nullptr) {
    async::EventLoop::current().cancelTimer(*timer_);
  }
  timer_.reset();
}

// fired_ is left as it is here; addPointer clears it for the next press.
void LongPressRecognizer::reset() {
  stopTimer();
  if (pointer_) {
    stopFollowing(*pointer_);
  }
  pointer_.reset();
  accepted_ = timeUp_ = false;
}

}  // namespace jw::ui
