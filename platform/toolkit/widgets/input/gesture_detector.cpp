/*
 * Turns pointer events into taps, long presses and drags. Each build keeps a recognizer only for
 * the gestures that have a callback and hands it the latest callbacks. The pointer region forwards
 * events through route, which adds a down event to each live recognizer and passes later events to
 * handleEvent.
 */
#include "platform/toolkit/widgets/input/gesture_detector.h"

#include <optional>

#include "platform/toolkit/gestures/long_press_recognizer.h"
#include "platform/toolkit/gestures/tap_recognizer.h"
#include "platform/toolkit/widgets/basic/pointer_region.h"
#include "platform/toolkit/widgets/make_element.h"

namespace jw::ui {
namespace {

class GestureDetectorState final : public State<GestureDetector> {
 public:
  Control build(BuildContext&) override {
    const GestureDetector& d = control();
    configure(d);
    return PointerRegion{.onPointer = [this](const PointerEvent& e) { return route(e); },
                         .cursor = d.cursor,
                         .behavior = d.behavior,
                         .child = d.child};
  }

 private:
  void configure(const GestureDetector& d) {
    if (d.onTap || d.onTapDown || d.onDoubleTap) {
      // An existing recognizer is kept across rebuilds, so a gesture in progress survives a
      // rebuild that only changes its callbacks.
      if (!tap_) {
        tap_.emplace();
      }
      tap_->setCallbacks({d.onTapDown, d.onTapCancel, d.onTap, d.onDoubleTap});
    } else {
      // Removing the last callback of a gesture destroys its recognizer, and any gesture in
      // progress with it.
      tap_.reset();
    }
    if (d.onLongPress || d.onLongPressUp) {
      if (!longPress_) {
        longPress_.emplace();
      }
      longPress_->setCallbacks({d.onLongPress, d.onLongPressUp});
    } else {
      longPress_.reset();
    }
    if (d.onDragStart || d.onDragUpdate || d.onDragEnd) {
      // The axis is only given when the recognizer is built, so a changed axis makes a new one.
      if (!drag_ || dragAxis_ != d.dragAxis) {
        drag_.emplace(d.dragAxis);
        dragAxis_ = d.dragAxis;
      }
      drag_->setCallbacks({d.onDragStart, d.onDragUpdate, d.onDragEnd, d.onDragCancel});
    } else {
      drag_.reset();
    }
  }

  bool route(const PointerEvent& event) {
    auto each = [&](GestureRecognizer& r) {
      if (event.kind == PointerKind::down) {
        r.addPointer(event);
      } else {
        r.handleEvent(event);
      }
    };
    // Scroll and leave events reach no recognizer.
    if (event.kind == PointerKind::scroll || event.kind == PointerKind::leave) {
      return false;
    }
    if (tap_) {
      each(*tap_);
    }
    if (longPress_) {
      each(*longPress_);
    }
    if (drag_) {
      each(*drag_);
    }
    // Gives false for every event, whatever the recognizers did with it.
    return false;
  }

  std::optional<TapRecognizer> tap_;
  std::optional<LongPressRecognizer> longPress_;
  std::optional<DragRecognizer> drag_;
  DragAxis dragAxis_ = DragAxis::free;
};

}  // namespace

std::unique_ptr<StateBase> GestureDetector::createState() const {
  return std::make_unique<GestureDetectorState>();
}

}  // namespace jw::ui
