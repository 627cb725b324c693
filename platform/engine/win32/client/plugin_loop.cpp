/*
 * Runs a plugin module's tasks and timers on the window thread by having the engine wake it
 * through the registrar. post() queues tasks under a mutex and asks the registrar for one runTasks
 * call per batch, which drains the queue. Each timer gets its own engine timer, whose callback,
 * runDueTimers, runs every timer due by then. Only the task queue is locked; timers_ belongs to
 * the window thread.
 */
#include "platform/engine/win32/client/plugin_loop.h"

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

namespace jw::engine::win32 {

PluginLoop::PluginLoop(JwPluginRegistrar& registrar) : registrar_(registrar) {
  bindToCurrentThread();
}

// Pending tasks are swapped out under the lock and destroyed unrun, outside it, when the
// destructor ends. closing_ makes any later post() drop its task.
PluginLoop::~PluginLoop() {
  std::deque<async::Task> tasks;
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
    tasks.swap(tasks_);
  }
  // Each engine timer still pending is cancelled so that none calls back with this loop.
  for (auto& [id, timer] : timers_) {
    registrar_.cancel_timer(registrar_.host, timer.engineTimer);
  }
}

void PluginLoop::post(async::Task task) {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    if (closing_) {
      return;
    }
    tasks_.push_back(std::move(task));
    // exchange returns the old flag, so only the post that finds no wake pending asks for one.
    // Three posts before the engine runs give one post_task and one runTasks that runs all three.
    wake = !std::exchange(wakePosted_, true);
  }
  // The registrar is called outside the lock.
  if (wake) {
    registrar_.post_task(registrar_.host, &PluginLoop::runTasks, this);
  }
}

void PluginLoop::runTasks(void* self) {
  auto& loop = *static_cast<PluginLoop*>(self);
  std::deque<async::Task> batch;
  {
    std::lock_guard lock(loop.mutex_);
    // The queue is swapped out and wakePosted_ cleared before any task runs. A task that posts
    // again then fills a fresh queue and asks for a new wake instead of extending this pass.
    batch.swap(loop.tasks_);
    loop.wakePosted_ = false;
  }
  for (async::Task& task : batch) {
    task();
  }
}

async::TimerId PluginLoop::startTimer(async::Duration delay, async::Task task) {
  // Ids count up from 1, so the map's order is the order in which timers were started.
  const async::TimerId id = nextTimerId_++;
  // Due no later than the engine's timer that wakes us for it.
  const async::TimePoint due = now() + std::max(delay, async::Duration::zero());
  // Rounded up: a remaining 1.5 µs becomes 2, so the engine timer does not fire before due.
  const auto micros = std::chrono::ceil<std::chrono::microseconds>(due - now()).count();
  const std::uint64_t engineTimer =
      registrar_.start_timer(registrar_.host, micros, &PluginLoop::runDueTimers, this);
  timers_.emplace(id, Timer{due, engineTimer, std::move(task)});
  return id;
}

void PluginLoop::cancelTimer(async::TimerId id) {
  const auto found = timers_.find(id);
  if (found == timers_.end()) {
    return;
  }
  registrar_.cancel_timer(registrar_.host, found->second.engineTimer);
  timers_.erase(found);
}

void PluginLoop::runDueTimers(void* self) {
  auto& loop = *static_cast<PluginLoop*>(self);
  // In the order they were started; one may cancel another that is due as well.
  const async::TimePoint current = loop.now();
  std::vector<async::TimerId> due;
  // Ids are collected first because a task may start or cancel timers and so change the map.
  for (const auto& [id, timer] : loop.timers_) {
    if (timer.due <= current) {
      due.push_back(id);
    }
  }
  for (const async::TimerId id : due) {
    const auto found = loop.timers_.find(id);
    if (found == loop.timers_.end()) {
      continue;
    }
    // The task is moved out and its entry erased before it runs, so a task that cancels its own id
    // finds nothing. The engine timer of a timer run here stays pending; when it fires it finds
    // that timer gone.
    async::Task task = std::move(found->second.task);
    loop.timers_.erase(found);
    task();
  }
}

async::TimePoint PluginLoop::now() const {
  return async::Clock::now();
}

}  // namespace jw::engine::win32
