/*
 * Runs posted closures in FIFO order on one owned thread. post and loop share the deque and the
 * stopping_ flag under mutex_, and wake_ wakes the loop.
 */
#include "platform/cloud/backend/serial_worker.h"

#include <utility>

namespace jw::cloud::backend {

// thread_ is declared last, so the loop starts only after the mutex, the queue and the flag exist.
SerialWorker::SerialWorker() : thread_([this] { loop(); }) {}

SerialWorker::~SerialWorker() {
  stop();
}

void SerialWorker::post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) {
      return;
    }
    tasks_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void SerialWorker::stop() {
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

void SerialWorker::loop() {
  while (true) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
      if (stopping_) {
        return;
      }
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    // The task runs outside the lock, so it can post further tasks without deadlock.
    task();
  }
}

}  // namespace jw::cloud::backend
