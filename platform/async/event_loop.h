#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>

namespace jw::async {

using Clock = std::chrono::steady_clock;
using TimePoint = Clock::time_point;
using Duration = Clock::duration;
using Task = std::function<void()>;
using TimerId = std::uint64_t;
using UncaughtErrorHandler = std::function<void(std::exception_ptr)>;

// The single-threaded loop that all application code runs on. Everything but post() must be
// called from the loop's own thread; post() is the one way in from other threads.
class EventLoop {
 public:
  EventLoop();
  virtual ~EventLoop();
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;

  // Queues a task; tasks run in the order they were posted. Thread-safe.
  virtual void post(Task task) = 0;
  // Runs the task once, no earlier than `delay` from now. Timers due at the same time run in the
  // order they were started.
  virtual TimerId startTimer(Duration delay, Task task) = 0;
  // Cancelling a timer that already ran or was cancelled does nothing.
  virtual void cancelTimer(TimerId id) = 0;
  virtual TimePoint now() const = 0;

  // Where failures that nobody awaits end up. The default writes the error to standard error.
  void setUncaughtErrorHandler(UncaughtErrorHandler handler);
  void reportUncaught(std::exception_ptr error);

  // The loop bound to the calling thread; throws StateError when there is none.
  static EventLoop& current();
  static EventLoop* currentOrNull() noexcept;

 protected:
  // Binds this loop to the calling thread until it is destroyed (the previous binding returns).
  void bindToCurrentThread();

 private:
  UncaughtErrorHandler uncaughtHandler_;
  EventLoop* previous_ = nullptr;
  bool bound_ = false;
};

}  // namespace jw::async
