#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace jw::cloud::remote {

// A thread running posted tasks one at a time: at once in posting order, or after a delay.
// Destroying it runs nothing more than the task under way and joins. Thread-safe.
class TaskLoop {
 public:
  TaskLoop();
  ~TaskLoop();
  TaskLoop(const TaskLoop&) = delete;
  TaskLoop& operator=(const TaskLoop&) = delete;

  void post(std::function<void()> task) {
    postAfter(std::chrono::milliseconds(0), std::move(task));
  }
  void postAfter(std::chrono::milliseconds delay, std::function<void()> task);
  // Joins the thread; later tasks are dropped. Not from the loop itself.
  void stop();
  bool onLoopThread() const { return std::this_thread::get_id() == thread_.get_id(); }

 private:
  void run();

  using Clock = std::chrono::steady_clock;
  std::mutex mutex_;
  std::condition_variable wake_;
  // By due time, then by posting order.
  std::multimap<std::pair<Clock::time_point, std::uint64_t>, std::function<void()>> tasks_;
  std::uint64_t posted_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace jw::cloud::remote
