/*
 * Turns any number of requests into at most one pending loop timer. When the timer fires, it
 * clears itself, records the frame time and calls the begin-frame callback, so that callback may
 * request the next frame.
 */
#include "platform/engine/headless/frame_scheduler.h"

#include <algorithm>
#include <utility>

namespace jw::engine {

FrameScheduler::FrameScheduler(async::EventLoop& loop, async::Duration interval,
                               BeginFrame beginFrame, FramePacing pacing)
    : loop_(loop),
      interval_(interval),
      pacing_(pacing),
      origin_(loop.now()),
      beginFrame_(std::move(beginFrame)) {}

FrameScheduler::~FrameScheduler() {
  if (timer_) {
    loop_.cancelTimer(*timer_);
  }
}

void FrameScheduler::request() {
  if (timer_) {
    return;
  }
  const async::TimePoint now = loop_.now();
  if (pacing_ == FramePacing::grid) {
    // The first frame time strictly after now: a request made during a frame gets the next one.
    const auto framesSoFar = (now - origin_) / interval_;
    due_ = origin_ + (framesSoFar + 1) * interval_;
  } else {
    // Soonest pacing starts the first frame, or a frame after a pause, at once. For example, with
    // a last frame at 100 ms, a 16 ms interval and a request at 105 ms, the frame falls at 116 ms.
    due_ = lastFrame_ ? std::max(now, *lastFrame_ + interval_) : now;
  }
  timer_ = loop_.startTimer(due_ - now, [this] {
    // Cleared before the callback runs, so a request made inside it starts a new timer instead of
    // returning early.
    timer_.reset();
    lastFrame_ = due_;
    beginFrame_(due_);
  });
}

std::optional<async::TimePoint> FrameScheduler::nextFrameTime() const {
  return timer_ ? std::optional(due_) : std::nullopt;
}

}  // namespace jw::engine
