/*
 * Tracks one pointer from down to up, adding up its movement until that passes the device's drag
 * slop along the axis, then either claims the arena or, if already accepted, starts the drag. Once
 * dragging, each move is reported as an update; on up, a velocity from recent samples goes to
 * onEnd. The arena's decision arrives through acceptGesture and rejectGesture.
 */
#include "platform/toolkit/gestures/drag_recognizer.h"

#include <cmath>

#include "platform/toolkit/gestures/gesture_settings.h"

namespace jw::ui {
namespace {

// Moves older than this do not count towards the velocity at the end.
constexpr std::chrono::microseconds kVelocityWindow{100'000};

}  // namespace

void DragRecognizer::addPointer(const PointerEvent& down) {
  // A second pointer is ignored while one is followed; a mouse counts only with its primary button
  // held.
  if (pointer_ || (down.device == PointerDevice::mouse && !(down.buttons & kPrimaryButton))) {
    return;
  }
  pointer_ = down.pointer;
  device_ = down.device;
  downLocal_ = lastLocal_ = down.local;
  pending_ = {};
  dragging_ = false;
  accepted_ = false;
  samples_.clear();
  samples_.push_back({down.time, down.local});
  enterArena(down.pointer);
}

Offset DragRecognizer::alongAxis(Offset delta) const {
  switch (axis_) {
    case DragAxis::horizontal:
      return {delta.x, 0};
    case DragAxis::vertical:
      return {0, delta.y};
    case DragAxis::free:
      break;
  }
  return delta;
}

void DragRecognizer::handleEvent(const PointerEvent& event) {
  if (!pointer_ || event.pointer != *pointer_) {
    return;
  }
  switch (event.kind) {
    case PointerKind::move: {
      const Offset delta = event.local - lastLocal_;
      lastLocal_ = event.local;
      samples_.push_back({event.time, event.local});
      // Keeps samples from the last 100 ms but never fewer than two, so the velocity always has a
      // span.
      while (samples_.size() > 2 && event.time - samples_.front().time > kVelocityWindow) {
        samples_.pop_front();
      }
      if (dragging_) {
        if (callbacks_.onUpdate) {
          callbacks_.onUpdate(alongAxis(delta), event.local);
        }
        break;
      }
      pending_ += delta;
      const Offset moved = alongAxis(pending_);
      // Example: horizontal axis, pending (3, 10) gives (3, 0), distance 3, under the mouse slop
      // of 4, so nothing starts yet.
      if (moved.distance() > dragSlopFor(device_)) {
        if (accepted_) {
          start();
        } else {
          claim(event.pointer);
        }
      }
      break;
    }
    case PointerKind::up: {
      const bool wasDragging = dragging_;
      const Offset v = velocity();
      // A copy, so the callback stays alive even if it replaces the callbacks while it runs.
      const auto onEnd = callbacks_.onEnd;
      // An up before any drag gives up the arena, leaving the pointer to the others.
      if (!wasDragging) {
        giveUp(event.pointer);
      }
      reset();
      if (wasDragging && onEnd) {
        onEnd(alongAxis(v));
      }
      break;
    }
    case PointerKind::cancel: {
      const bool wasDragging = dragging_;
      giveUp(event.pointer);
      reset();
      if (wasDragging && callbacks_.onCancel) {
        callbacks_.onCancel();
      }
      break;
    }
    default:
      break;
  }
}

void DragRecognizer::acceptGesture(std::int64_t pointer) {
  if (!pointer_ || pointer != *pointer_ || dragging_) {
    return;
  }
  accepted_ = true;
  // Won without moving (the only recognizer there): the drag starts when the slop is passed.
  if (alongAxis(pending_).distance() > dragSlopFor(device_)) {
    start();
  }
}

void DragRecognizer::start() {
  dragging_ = true;
  if (callbacks_.onStart) {
    callbacks_.onStart(downLocal_);
  }
  if (callbacks_.onUpdate) {
    callbacks_.onUpdate(alongAxis(pending_), lastLocal_);
  }
}

void DragRecognizer::rejectGesture(std::int64_t pointer) {
  if (pointer_ && pointer == *pointer_) {
    reset();
  }
}

Offset DragRecognizer::velocity() const {
  if (samples_.size() < 2) {
    return {};
  }
  const Sample& first = samples_.front();
  const Sample& last = samples_.back();
  const double seconds = std::chrono::duration<double>(last.time - first.time).count();
  // Example: first sample (0, 0) at 0 ms and last (10, 0) at 50 ms give (200, 0) pixels per
  // second; equal times give zero.
  return seconds > 0 ? (last.position - first.position) * (1 / seconds) : Offset{};
}

void DragRecognizer::reset() {
  if (pointer_) {
    stopFollowing(*pointer_);
  }
  pointer_.reset();
  dragging_ = false;
  accepted_ = false;
  samples_.clear();
}

}  // namespace jw::ui
