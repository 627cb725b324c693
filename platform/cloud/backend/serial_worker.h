#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace jw::cloud::backend {

// A thread that runs posted tasks one at a time, in the order they were posted. Destroying it
// runs nothing more than the task under way and joins the thread.
class SerialWorker {
 public:
  SerialWorker();
  ~SerialWorker();
  SerialWorker(const SerialWorker&) = delete;
  SerialWorker& operator=(const SerialWorker&) = delete;

  // Thread-safe. Tasks posted after stop() are dropped.
  void post(std::function<void()> task);
  // Drops the queued tasks and joins the thread; idempotent. Not from the worker itself.
  void stop();

 private:
  void loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace jw::cloud::backend
