#pragma once

#include <functional>
#include <optional>

#include "platform/async/event_loop.h"

namespace jw::engine {

// Frames at a fixed rate on the loop's clock, as a display's refresh would give them: frame n
// falls at origin + n × interval. A request schedules one begin-frame at the next such time;
// more requests before it runs change nothing.
class FrameScheduler {
 public:
  using BeginFrame = std::function<void(async::TimePoint frameTime)>;

  FrameScheduler(async::EventLoop& loop, async::Duration interval, BeginFrame beginFrame);
  FrameScheduler(const FrameScheduler&) = delete;
  FrameScheduler& operator=(const FrameScheduler&) = delete;
  ~FrameScheduler();

  void request();
  // When the requested frame falls; none when no frame is requested.
  std::optional<async::TimePoint> nextFrameTime() const;

 private:
  async::EventLoop& loop_;
  const async::Duration interval_;
  const async::TimePoint origin_;
  BeginFrame beginFrame_;
  std::optional<async::TimerId> timer_;
  async::TimePoint due_;
};

}  // namespace jw::engine
