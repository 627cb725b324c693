#pragma once

#include "platform/engine/win32/windows_api.h"

#include <deque>
#include <map>
#include <mutex>

#include "platform/async/event_loop.h"
#include "platform/engine/win32/wake_timer.h"

namespace jw::engine::win32 {

// The engine's event loop on the window thread, driven by that thread's message loop: a post
// wakes it with one window message, and so do timers, through one wake timer set for the
// earliest of them.
// Nothing runs while nothing is due, so an idle loop costs no processor time. Made, used and
// destroyed on the window thread; post() may be called from any thread. Work still queued when
// it goes is dropped, never run.
class WindowLoop final : public async::EventLoop {
 public:
  WindowLoop();
  ~WindowLoop() override;

  void post(async::Task task) override;
  async::TimerId startTimer(async::Duration delay, async::Task task) override;
  void cancelTimer(async::TimerId id) override;
  async::TimePoint now() const override;

 private:
  struct TimerKey {
    async::TimePoint due;
    async::TimerId id;
    auto operator<=>(const TimerKey&) const = default;
  };

  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  void runTasks();
  void runDueTimers();
  void wakeSoon();
  // Sets the wake timer for the earliest timer, or stops it when there is none.
  void scheduleWake();

  HWND window_ = nullptr;
  std::mutex mutex_;
  std::deque<async::Task> tasks_;
  bool wakePosted_ = false;
  bool closing_ = false;
  // Timers are touched on the window thread only.
  std::map<TimerKey, async::Task> timers_;
  std::map<async::TimerId, async::TimePoint> timerDue_;
  async::TimerId nextTimerId_ = 1;
  // Last, so that its thread, which wakes the loop, ends first.
  WakeTimer wakeTimer_;
};

}  // namespace jw::engine::win32
