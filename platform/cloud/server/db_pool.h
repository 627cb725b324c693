#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace jw::cloud::server {

class PgConnection;

// A fixed set of database workers, each a thread with a connection of its own. Tasks posted to
// one worker run one at a time in posting order, so a client kept on one worker has its
// requests answered in order. Thread-safe.
class DbPool {
 public:
  using Task = std::function<void(PgConnection&)>;

  DbPool(const std::string& conninfo, std::size_t workers);
  // Drains, then joins.
  ~DbPool();
  DbPool(const DbPool&) = delete;
  DbPool& operator=(const DbPool&) = delete;

  std::size_t size() const noexcept { return workers_.size(); }
  // Runs `task` on worker `index % size()`; its connection is reopened first when it was lost
  // (a task on a connection that cannot be opened fails its first statement "unavailable").
  void post(std::size_t index, Task task);
  // Runs every task posted so far, refuses later ones, and joins the threads. Idempotent.
  void drain();

 private:
  struct Worker {
    explicit Worker(const std::string& conninfo);
    std::unique_ptr<PgConnection> connection;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Task> tasks;
    bool draining = false;
    std::thread thread;
  };
  static void loop(Worker& worker);

  std::vector<std::unique_ptr<Worker>> workers_;
};

}  // namespace jw::cloud::server
