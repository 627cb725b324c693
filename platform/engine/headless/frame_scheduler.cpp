#include "platform/engine/headless/frame_scheduler.h"

#include <utility>

namespace jw::engine {

FrameScheduler::FrameScheduler(async::EventLoop& loop, async::Duration interval,
                               BeginFrame beginFrame)
    : loop_(loop), interval_(interval), origin_(loop.now()), beginFrame_(std::move(beginFrame)) {}

FrameScheduler::~FrameScheduler() {
  if (timer_) {
    loop_.cancelTimer(*timer_);
  }
}

void FrameScheduler::request() {
  if (timer_) {
    return;
  }
  // The first frame time strictly after now: a request made during a frame gets the next one.
  const async::TimePoint now = loop_.now();
  const auto framesSoFar = (now - origin_) / interval_;
  due_ = origin_ + (framesSoFar + 1) * interval_;
  timer_ = loop_.startTimer(due_ - now, [this] {
    timer_.reset();
    beginFrame_(due_);
  });
}

std::optional<async::TimePoint> FrameScheduler::nextFrameTime() const {
  return timer_ ? std::optional(due_) : std::nullopt;
}

}  // namespace jw::engine
