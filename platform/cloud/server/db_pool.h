#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace jw::cloud::server {

class PgConnection;

// A fixed set of database workers, each a thread with a connection of its own. Tasks posted
// under one key run one at a time in posting order, on whichever worker is free: a client kept
// under one key has its requests answered in order, and a request that waits (on a row lock,
// say) holds up no other client's. Thread-safe.
class DbPool {
 public:
  using Task = std::function<void(PgConnection&)>;

  DbPool(const std::string& conninfo, std::size_t workers);
  // Drains, then joins.
  ~DbPool();
  DbPool(const DbPool&) = delete;
  DbPool& operator=(const DbPool&) = delete;

  // Runs `task` after the tasks posted under `key` before it; its connection is reopened first
  // when it was lost (a task on a connection that cannot be opened fails its first statement
  // "unavailable").
  void post(std::uint64_t key, Task task);
  // Runs every task posted so far, refuses later ones, and joins the threads. Idempotent.
  void drain();

 private:
  struct Worker {
    explicit Worker(const std::string& conninfo);
    std::unique_ptr<PgConnection> connection;
    std::thread thread;
  };
  // The tasks of one key; `running` while a worker has its first.
  struct Line {
    std::deque<Task> tasks;
    bool running = false;
  };
  void loop(Worker& worker);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::unordered_map<std::uint64_t, Line> lines_;
  std::deque<std::uint64_t> ready_;  // keys with a task that may start, in turn
  std::size_t running_ = 0;
  bool draining_ = false;
  std::vector<std::unique_ptr<Worker>> workers_;
};

}  // namespace jw::cloud::server
