/*
 * Drives DragScrollAreas::step once per frame through a chain of next-frame callbacks that follow
 * starts and stop cancels. frame_ holds the pending callback and lastFrame_ the time of the
 * previous frame.
 */
#include "platform/toolkit/widgets/drag/drag_auto_scroll.h"

#include "platform/toolkit/widgets/app_binding.h"

namespace jw::ui {

DragAutoScroll::~DragAutoScroll() {
  stop();
}

void DragAutoScroll::follow(DragScrollAreas& areas, Offset pointer) {
  areas_ = &areas;
  pointer_ = pointer;
  // Only one callback is pending at a time, so later calls just update the areas and the pointer.
  if (!frame_) {
    scrollNextFrame();
  }
}

void DragAutoScroll::stop() {
  if (frame_) {
    AppBinding::instance().cancelFrameCallback(*frame_);
    frame_.reset();
  }
  lastFrame_.reset();
}

void DragAutoScroll::scrollNextFrame() {
  frame_ = AppBinding::instance().onNextFrame([this](std::chrono::microseconds time) {
    frame_.reset();
    // The first frame of a run has no previous time and assumes one sixtieth of a second.
    const double seconds =
        lastFrame_ ? std::chrono::duration<double>(time - *lastFrame_).count() : 1.0 / 60;
    if (!areas_->step(pointer_, seconds)) {
      lastFrame_.reset();
      return;
    }
    lastFrame_ = time;
    scrollNextFrame();
    if (onScrolled_) {
      onScrolled_();
    }
  });
}

}  // namespace jw::ui
