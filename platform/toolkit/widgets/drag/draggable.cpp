/*
 * Runs one drag of a Draggable. On start it inserts an overlay entry that draws the feedback at
 * the pointer minus the grab offset. On each update it refreshes that entry, updates the hovered
 * target and passes the pointer to auto-scroll. On end or cancel it removes the entry and drops on
 * the last hovered target. A set feedback_ marks a drag in progress, and over_ is the target last
 * told of the hover.
 */
#include "platform/toolkit/widgets/drag/draggable.h"

#include <optional>

#include "platform/toolkit/widgets/basic/positioned.h"
#include "platform/toolkit/widgets/drag/drag_auto_scroll.h"
#include "platform/toolkit/widgets/input/gesture_detector.h"
#include "platform/toolkit/widgets/make_element.h"
#include "platform/toolkit/widgets/overlay/overlay.h"

namespace jw::ui {
namespace {

class DraggableState final : public State<Draggable> {
 public:
  Control build(BuildContext&) override {
    const Draggable& d = control();
    // The placeholder replaces the child only while dragging, and only when one is given.
    const bool placeholder = dragging() && !d.childWhenDragging.isEmpty();
    return GestureDetector{
        .onDragStart = [this](Offset local) { start(local); },
        .onDragUpdate = [this](Offset, Offset local) { follow(local); },
        .onDragEnd = [this](Offset) { end(true); },
        .onDragCancel = [this] { end(false); },
        .cursor = dragging() ? MouseCursor::grabbing : MouseCursor::defer,
        .child = placeholder ? d.childWhenDragging : d.child,
    };
  }

 protected:
  // A state torn down mid-drag gives the drag up, so the overlay entry and auto-scroll do not
  // outlive it.
  void release() override { end(false); }

 private:
  bool dragging() const { return feedback_.has_value(); }

  // `local` is where the pointer went down, in the child's space.
  void start(Offset local) {
    overlay_ = OverlayController::maybeOf(context());
    const std::optional<Rect> place = context().windowRect();
    // No drag starts without an overlay or a laid-out child; follow and end then see no drag and
    // do nothing.
    if (overlay_ == nullptr || !place) {
      return;
    }
    origin_ = place->topLeft();
    grab_ = local;
    // A child at (100, 40) grabbed at (10, 5) puts the pointer at (110, 45) and the feedback's
    // top-left back at (100, 40).
    pointer_ = origin_ + local;
    const Control feedback = control().feedback.isEmpty() ? control().child : control().feedback;
    feedback_ = overlay_->insert([this, feedback](BuildContext&) {
      return Control(
          Positioned{.left = pointer_.x - grab_.x, .top = pointer_.y - grab_.y, .child = feedback});
    });
    rebuild();
    if (const auto started = control().onDragStarted; started) {
      started();
    }
    // This places the feedback and hovers the first target at once, without waiting for a move.
    follow(local);
  }

  void follow(Offset local) {
    if (!dragging()) {
      return;
    }
    pointer_ = origin_ + local;
    overlay_->refresh(*feedback_);
    hoverTargets();
    // Near the edge of a scrolling view, the view scrolls under the pointer.
    scrolling_.follow(overlay_->dragScrollAreas(), pointer_);
  }

  void hoverTargets() {
    DragTargetHandle* target = overlay_->dragTargets().at(pointer_);
    // Hover calls go out only when the target changes: the old one hears null first, then the new
    // one gets the data.
    if (target != over_) {
      if (over_ != nullptr) {
        over_->hover(nullptr);
      }
      over_ = target;
      if (over_ != nullptr) {
        over_->hover(&control().data);
      }
    }
  }

  // Ends a drag: dropped on the target under the pointer when `drop`, else given up.
  void end(bool drop) {
    if (!dragging()) {
      return;
    }
    scrolling_.stop();
    // The drag's state is cleared before any target callback runs, so a call back into this state
    // from one of them sees no drag.
    DragTargetHandle* target = over_;
    over_ = nullptr;
    overlay_->remove(*feedback_);
    feedback_.reset();
    bool accepted = false;
    // The data is copied before the target callbacks run.
    const std::any data = control().data;
    if (target != nullptr) {
      target->hover(nullptr);
      accepted = drop && target->accepts(data);
      if (accepted) {
        target->drop(data);
      }
    }
    // When stillInPlace reports false after the target's callbacks, neither the rebuild nor
    // onDragEnd follows.
    if (!stillInPlace()) {
      return;
    }
    rebuild();
    if (const auto ended = control().onDragEnd; ended) {
      ended(accepted);
    }
  }

  // Where the child was in the window when the drag started, and where in it it was grabbed.
  Offset origin_;
  Offset grab_;
  Offset pointer_;
  OverlayController* overlay_ = nullptr;
  std::optional<OverlayController::EntryId> feedback_;
  DragTargetHandle* over_ = nullptr;
  // Each frame that scrolls a view changes what lies under the pointer, so the hovered target is
  // looked up again.
  DragAutoScroll scrolling_{[this] {
    if (dragging()) {
      hoverTargets();
    }
  }};
};

}  // namespace

std::unique_ptr<StateBase> Draggable::createState() const {
  return std::make_unique<DraggableState>();
}

}  // namespace jw::ui
