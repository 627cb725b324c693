/*
 * Implements the loop as a mutex-guarded task deque plus timers keyed by due time and id. An
 * id-to-due index lets cancelTimer rebuild a timer's key. The clock is either the real steady
 * clock or a virtual one that only runUntil and advance move forward. runOneReady prefers queued
 * tasks over due timers and runs each task outside the lock, so tasks may post or start timers.
 */
#include "platform/async/run_loop.h"

#include "platform/async/errors.h"

namespace jw::async {

RunLoop::RunLoop(ClockKind clock) : clock_(clock), virtualNow_(Clock::now()) {
  bindToCurrentThread();
}

RunLoop::~RunLoop() {
  // Tasks still queued may post more as they are destroyed (a dropped reply answering, say):
  // from now on posts are dropped, and the queues are emptied outside the lock.
  std::deque<Task> tasks;
  std::map<TimerKey, Task> timers;
  {
    std::lock_guard lock(mutex_);
    // Once closing_ is set, post drops every new task, so tasks destroyed after the swap cannot
    // refill the queue.
    closing_ = true;
    tasks.swap(tasks_);
    timers.swap(timers_);
    timerDue_.clear();
  }
}

void RunLoop::post(Task task) {
  {
    std::lock_guard lock(mutex_);
    if (!closing_) {
      tasks_.push_back(std::move(task));
    }
  }
  // A dropped task is destroyed here, outside the lock, in case its destruction posts again.
  task = nullptr;
  wake_.notify_one();
}

TimerId RunLoop::startTimer(Duration delay, Task task) {
  std::lock_guard lock(mutex_);
  const TimerId id = nextTimerId_++;
  const TimePoint due =
      (clock_ == ClockKind::real ? Clock::now() : virtualNow_) + std::max(delay, Duration::zero());
  timers_.emplace(TimerKey{due, id}, std::move(task));
  timerDue_.emplace(id, due);
  return id;
}

void RunLoop::cancelTimer(TimerId id) {
  std::lock_guard lock(mutex_);
  const auto found = timerDue_.find(id);
  if (found == timerDue_.end()) {
    return;
  }
  timers_.erase(TimerKey{found->second, id});
  timerDue_.erase(found);
}

TimePoint RunLoop::now() const {
  if (clock_ == ClockKind::real) {
    return Clock::now();
  }
  std::lock_guard lock(mutex_);
  return virtualNow_;
}

bool RunLoop::runOneReady() {
  Task task;
  {
    std::lock_guard lock(mutex_);
    if (!tasks_.empty()) {
      task = std::move(tasks_.front());
      tasks_.pop_front();
    } else if (!timers_.empty()) {
      const auto first = timers_.begin();
      const TimePoint current = clock_ == ClockKind::real ? Clock::now() : virtualNow_;
      // Only the first timer is checked; runOneReady treats it as the earliest, so when it is not
      // yet due there is no work.
      if (first->first.due > current) {
        return false;
      }
      task = std::move(first->second);
      timerDue_.erase(first->first.id);
      timers_.erase(first);
    } else {
      return false;
    }
  }
  task();
  return true;
}

std::size_t RunLoop::runUntilIdle() {
  std::size_t count = 0;
  while (runOneReady()) {
    ++count;
  }
  return count;
}

void RunLoop::waitForWork(TimePoint deadline) {
  std::unique_lock lock(mutex_);
  if (!timers_.empty()) {
    deadline = std::min(deadline, timers_.begin()->first.due);
  }
  // Wakes early on a post or quit, otherwise sleeps until the earlier of the deadline and the
  // first timer's due time.
  wake_.wait_until(lock, deadline, [&] { return !tasks_.empty() || quit_; });
}

bool RunLoop::runUntil(const std::function<bool()>& done, Duration limit) {
  const TimePoint deadline = now() + limit;
  for (;;) {
    while (!done() && runOneReady()) {
    }
    if (done()) {
      return true;
    }
    if (clock_ == ClockKind::real) {
      if (Clock::now() >= deadline) {
        return false;
      }
      waitForWork(deadline);
      continue;
    }
    std::unique_lock lock(mutex_);
    if (!tasks_.empty()) {
      continue;
    }
    // With no task queued, virtual time jumps to the next timer and loops to run it, but only
    // within the deadline. For example, a 5 s limit with the next timer at 8 s leaves the clock at
    // the deadline and returns false.
    if (timers_.empty() || timers_.begin()->first.due > deadline) {
      virtualNow_ = std::max(virtualNow_, deadline);
      return false;
    }
    virtualNow_ = std::max(virtualNow_, timers_.begin()->first.due);
  }
}

void RunLoop::advance(Duration by) {
  if (clock_ != ClockKind::virtualTime) {
    throw StateError("advance() needs a virtual clock");
  }
  const TimePoint target = now() + by;
  for (;;) {
    runUntilIdle();
    std::unique_lock lock(mutex_);
    // Runs timers batch by batch at their own due times, then leaves the clock exactly at target
    // even if no timer fired.
    if (timers_.empty() || timers_.begin()->first.due > target) {
      virtualNow_ = target;
      break;
    }
    virtualNow_ = std::max(virtualNow_, timers_.begin()->first.due);
  }
  runUntilIdle();
}

void RunLoop::run() {
  if (clock_ != ClockKind::real) {
    throw StateError("run() needs the real clock");
  }
  for (;;) {
    runUntilIdle();
    {
      std::lock_guard lock(mutex_);
      if (quit_) {
        // Clearing the flag lets a later run() call loop again instead of returning at once.
        quit_ = false;
        return;
      }
    }
    waitForWork(Clock::now() + std::chrono::hours(1));
  }
}

void RunLoop::quit() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_one();
}

}  // namespace jw::async
