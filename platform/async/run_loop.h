#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <utility>

#include "platform/async/event_loop.h"

namespace jw::async {

// The native event loop: a task queue and timers on the thread that made it. With a virtual
// clock (for tests) time stands still until advance() or runUntil() moves it.
class RunLoop final : public EventLoop {
 public:
  enum class ClockKind { real, virtualTime };

  explicit RunLoop(ClockKind clock = ClockKind::real);
  ~RunLoop() override;

  void post(Task task) override;
  TimerId startTimer(Duration delay, Task task) override;
  void cancelTimer(TimerId id) override;
  TimePoint now() const override;

  // Runs queued tasks and due timers until none is ready; never waits. Returns how many ran.
  std::size_t runUntilIdle();
  // Runs until `done` holds or `limit` has passed (real or virtual time). With a virtual clock an
  // idle loop jumps to its next timer. Returns whether `done` holds.
  bool runUntil(const std::function<bool()>& done, Duration limit = std::chrono::seconds(30));
  // Virtual clock only: moves time forward by `by`, running every timer that falls due on the
  // way, each at its own time, and the tasks they cause.
  void advance(Duration by);
  // Real clock: runs and waits for work until quit() is called.
  void run();
  void quit();

 private:
  struct TimerKey {
    TimePoint due;
    TimerId id;
    auto operator<=>(const TimerKey&) const = default;
  };

  bool runOneReady();
  void waitForWork(TimePoint deadline);

  const ClockKind clock_;
  TimePoint virtualNow_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Task> tasks_;
  std::map<TimerKey, Task> timers_;
  std::map<TimerId, TimePoint> timerDue_;
  TimerId nextTimerId_ = 1;
  bool quit_ = false;
  bool closing_ = false;
};

}  // namespace jw::async
