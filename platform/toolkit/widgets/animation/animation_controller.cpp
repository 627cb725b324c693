/*
 * Moves a value between 0 and 1 on frame callbacks: forward, reverse and repeat all go through
 * run(), which jumps at once when there is nothing to move and otherwise schedules tick(). Each
 * tick asks for the next frame until the target is reached.
 */
#include "platform/toolkit/widgets/animation/animation_controller.h"

#include <algorithm>

#include "platform/toolkit/widgets/app_binding.h"

namespace jw::ui {

AnimationController::AnimationController(std::chrono::microseconds duration, double value)
    : duration_(duration),
      value_(std::clamp(value, 0.0, 1.0)),
      status_(value_ >= 1 ? AnimationStatus::completed : AnimationStatus::dismissed) {}

AnimationController::~AnimationController() {
  stop();
}

void AnimationController::forward() {
  repeating_ = false;
  run(1);
}

void AnimationController::reverse() {
  repeating_ = false;
  run(0);
}

void AnimationController::repeat(bool reverses) {
  repeating_ = true;
  reverses_ = reverses;
  // Heads for whichever end the value is not at: from 1 it runs to 0, from anything below to 1.
  run(value_ >= 1 ? 0 : 1);
}

void AnimationController::stop() {
  // Without a running binding there is nothing to cancel; the id is dropped either way.
  if (frameCallback_ && AppBinding::isRunning()) {
    AppBinding::instance().cancelFrameCallback(*frameCallback_);
  }
  frameCallback_.reset();
  startTime_.reset();
}

void AnimationController::setValue(double value) {
  stop();
  value_ = std::clamp(value, 0.0, 1.0);
  status_ = value_ >= 1 ? AnimationStatus::completed : AnimationStatus::dismissed;
  notifyListeners();
}

void AnimationController::run(double target) {
  stop();
  from_ = value_;
  target_ = target;
  // A zero or negative duration jumps straight to the target and notifies once.
  if (value_ == target || duration_.count() <= 0) {
    value_ = target;
    status_ = target >= 1 ? AnimationStatus::completed : AnimationStatus::dismissed;
    notifyListeners();
    return;
  }
  status_ = target > value_ ? AnimationStatus::forward : AnimationStatus::reverse;
  schedule();
}

void AnimationController::schedule() {
  frameCallback_ =
      AppBinding::instance().onNextFrame([this](std::chrono::microseconds time) { tick(time); });
}

void AnimationController::tick(std::chrono::microseconds frameTime) {
  frameCallback_.reset();
  // The first tick fixes the start, so time counts from the first frame rather than from the call.
  if (!startTime_) {
    startTime_ = frameTime;
  }
  // The whole way takes the duration; a part of it takes its share.
  const double span = std::abs(target_ - from_);
  const double elapsed = static_cast<double>((frameTime - *startTime_).count()) /
                         static_cast<double>(duration_.count());
  // Example: from 0.25 to 1 over 400 ms, span is 0.75, so after 300 ms elapsed is 0.75 and
  // progress reaches 1.
  const double progress = span > 0 ? std::min(1.0, elapsed / span) : 1.0;
  value_ = from_ + (target_ - from_) * progress;
  if (progress >= 1) {
    value_ = target_;
    startTime_.reset();
    if (repeating_) {
      // Reversing swaps the ends (1 back to 0); otherwise each lap restarts at 0 toward 1.
      from_ = reverses_ ? value_ : 0;
      target_ = reverses_ ? 1 - value_ : 1;
      value_ = from_;
      status_ = target_ > from_ ? AnimationStatus::forward : AnimationStatus::reverse;
      schedule();
      startTime_ = frameTime;
    } else {
      status_ = target_ >= 1 ? AnimationStatus::completed : AnimationStatus::dismissed;
    }
  } else {
    schedule();
  }
  notifyListeners();
}

}  // namespace jw::ui
