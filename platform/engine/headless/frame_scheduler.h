#pragma once

#include <functional>
#include <optional>

#include "platform/async/event_loop.h"

namespace jw::engine {

// How the frames a FrameScheduler gives are placed in time.
enum class FramePacing {
  // Frame n falls at origin + n × interval, as a display's refresh would give them: the
  // headless engine's, whose frames fall on a fixed grid of its clock.
  grid,
  // A request after a pause of at least one interval begins a frame at once; frames asked for
  // one after another keep one interval apart. For a window whose frames are shown as soon as
  // they are drawn, where waiting for the next step of a grid only delays what a key or click
  // changed.
  soonest,
};

// Frames at a fixed rate on the loop's clock. A request schedules one begin-frame at the next
// time the pacing allows; more requests before it runs change nothing.
class FrameScheduler {
 public:
  using BeginFrame = std::function<void(async::TimePoint frameTime)>;

  FrameScheduler(async::EventLoop& loop, async::Duration interval, BeginFrame beginFrame,
                 FramePacing pacing = FramePacing::grid);
  FrameScheduler(const FrameScheduler&) = delete;
  FrameScheduler& operator=(const FrameScheduler&) = delete;
  ~FrameScheduler();

  void request();
  // When the requested frame falls; none when no frame is requested.
  std::optional<async::TimePoint> nextFrameTime() const;

 private:
  async::EventLoop& loop_;
  const async::Duration interval_;
  const FramePacing pacing_;
  const async::TimePoint origin_;
  BeginFrame beginFrame_;
  std::optional<async::TimerId> timer_;
  async::TimePoint due_;
  std::optional<async::TimePoint> lastFrame_;
};

}  // namespace jw::engine
