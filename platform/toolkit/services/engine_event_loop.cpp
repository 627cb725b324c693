/*
 * Runs tasks and timers through the engine's callbacks. Each task or timer is stored under a fresh
 * id, which the engine gets back as the callback's user pointer. The static callbacks find the
 * current loop through running and take the entry out by id before running it, so a stale or
 * repeated call does nothing. Destroying the loop clears running and cancels the engine timers
 * still pending.
 */
#include "platform/toolkit/services/engine_event_loop.h"

#include <atomic>
#include <chrono>

#include "platform/async/errors.h"

namespace jw::ui {
namespace {

// The loop the engine's calls come back to. Task and timer ids count up over the whole run, so
// a call that outlives its loop finds nothing under its id in the next one.
std::atomic<EngineEventLoop*> running{nullptr};
std::atomic<std::uintptr_t> nextId{1};

void* asUser(std::uintptr_t id) {
  return reinterpret_cast<void*>(id);
}

}  // namespace

EngineEventLoop::EngineEventLoop(const JwEngineApi& api) : api_(api) {
  bindToCurrentThread();
  running = this;
}

EngineEventLoop::~EngineEventLoop() {
  running = nullptr;
  for (auto& [id, timer] : timers_) {
    api_.cancel_timer(api_.engine, timer.engineTimer);
  }
}

void EngineEventLoop::post(async::Task task) {
  const std::uintptr_t id = nextId++;
  {
    // The task is stored before it is posted, so the callback can find it once the engine runs it.
    std::lock_guard lock(tasksMutex_);
    tasks_.emplace(id, std::move(task));
  }
  api_.post_task(api_.engine, &EngineEventLoop::runTask, asUser(id));
}

void EngineEventLoop::runTask(void* user) {
  EngineEventLoop* loop = running;
  if (loop == nullptr) {
    return;
  }
  async::Task task;
  {
    std::lock_guard lock(loop->tasksMutex_);
    const auto found = loop->tasks_.find(reinterpret_cast<std::uintptr_t>(user));
    if (found == loop->tasks_.end()) {
      return;
    }
    // The task is moved out and erased under the lock, then run after the lock is released, so a
    // task that posts again does not wait on a held lock.
    task = std::move(found->second);
    loop->tasks_.erase(found);
  }
  task();
}

async::TimerId EngineEventLoop::startTimer(async::Duration delay, async::Task task) {
  const std::uintptr_t id = nextId++;
  // Rounding up keeps a timer from firing early; for example, 1500.2 µs becomes 1501, and negative
  // delays become 0.
  const auto micros = std::chrono::ceil<std::chrono::microseconds>(delay).count();
  const std::uint64_t engineTimer = api_.start_timer(api_.engine, micros < 0 ? 0 : micros,
                                                     &EngineEventLoop::runTimer, asUser(id));
  // Zero from the engine means no timer was started.
  if (engineTimer == 0) {
    throw async::StateError("the engine could not start a timer");
  }
  timers_.emplace(id, Timer{engineTimer, std::move(task)});
  return id;
}

void EngineEventLoop::runTimer(void* user) {
  EngineEventLoop* loop = running;
  if (loop == nullptr) {
    return;
  }
  const auto found = loop->timers_.find(reinterpret_cast<std::uintptr_t>(user));
  if (found == loop->timers_.end()) {
    return;
  }
  async::Task task = std::move(found->second.task);
  // The entry is erased before the task runs, so cancelling its own id inside the task finds
  // nothing.
  loop->timers_.erase(found);
  task();
}

void EngineEventLoop::cancelTimer(async::TimerId id) {
  const auto found = timers_.find(static_cast<std::uintptr_t>(id));
  if (found == timers_.end()) {
    return;
  }
  api_.cancel_timer(api_.engine, found->second.engineTimer);
  timers_.erase(found);
}

async::TimePoint EngineEventLoop::now() const {
  const auto micros = std::chrono::microseconds(api_.now_us(api_.engine));
  return async::TimePoint(std::chrono::duration_cast<async::Duration>(micros));
}

}  // namespace jw::ui
