/*
 * Runs tasks on its own thread in due-time order, with ties broken by a posting counter; postAfter
 * and stop wake it through the shared condition variable, and run sleeps until the earliest task
 * is due.
 */
#include "platform/cloud/remote/task_loop.h"

namespace jw::cloud::remote {

TaskLoop::TaskLoop() : thread_([this] { run(); }) {}

TaskLoop::~TaskLoop() {
  stop();
}

void TaskLoop::postAfter(std::chrono::milliseconds delay, std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) {
      return;
    }
    tasks_.emplace(std::make_pair(Clock::now() + delay, posted_++), std::move(task));
  }
  wake_.notify_one();
}

void TaskLoop::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    tasks_.clear();
  }
  wake_.notify_one();
  if (thread_.joinable()) {
    thread_.join();
  }
}

void TaskLoop::run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (tasks_.empty()) {
      wake_.wait(lock);
      continue;
    }
    const auto due = tasks_.begin()->first.first;
    if (Clock::now() < due) {
      wake_.wait_until(lock, due);
      continue;
    }
    auto task = std::move(tasks_.begin()->second);
    tasks_.erase(tasks_.begin());
    // The lock is dropped while the task runs so that the task can post more, and the task is
    // released before the lock is taken again.
    lock.unlock();
    task();
    task = nullptr;
    lock.lock();
  }
}

}  // namespace jw::cloud::remote
