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
  // Work that a worker does several at a time: on taking one, it takes the others of the same
  // joiner that may start then too (each the next of another key, oldest first, at most
  // kMostJoined in all) and has them done in one go, as several clients' commits in one
  // transaction.
  class Joiner {
   public:
    virtual ~Joiner() = default;
    // Does the next work posted under each of `keys`, in that order.
    virtual void runNext(PgConnection& db, const std::vector<std::uint64_t>& keys) = 0;
  };
  static constexpr std::size_t kMostJoined = 32;

  DbPool(const std::string& conninfo, std::size_t workers);
  // Drains, then joins.
  ~DbPool();
  DbPool(const DbPool&) = delete;
  DbPool& operator=(const DbPool&) = delete;

  // Runs `task` after the tasks posted under `key` before it; its connection is reopened first
  // when it was lost (a task on a connection that cannot be opened fails its first statement
  // "unavailable").
  void post(std::uint64_t key, Task task);
  // The same for the next work of `joiner` under `key`, which the joiner keeps; false when
  // refused (the pool drains). Work of one lane (any but 0) is done by one worker at a time, so
  // that work which locks the same rows (the commits of one account) is done together instead
  // of waiting on the other worker's.
  bool post(std::uint64_t key, Joiner& joiner, std::uint64_t lane);
  // Runs every task posted so far, refuses later ones, and joins the threads. Idempotent.
  void drain();

 private:
  struct Worker {
    explicit Worker(const std::string& conninfo);
    std::unique_ptr<PgConnection> connection;
    std::thread thread;
  };
  // A task, or the next work of a joiner.
  struct Entry {
    Task task;
    Joiner* joiner = nullptr;
    std::uint64_t lane = 0;
  };
  // The entries of one key; `running` while a worker has its first.
  struct Line {
    std::deque<Entry> entries;
    bool running = false;
  };
  bool add(std::uint64_t key, Entry entry);
  // Whether the next entry of the key may start now (its lane is free).
  bool mayStart(std::uint64_t key) const;
  // Takes the first entry of the key's line; the line runs until finish().
  Entry start(std::uint64_t key);
  // The keys whose next entry is work of `joiner` that may start now, oldest first, as many as
  // may join one more; taken off ready_.
  std::vector<std::uint64_t> joining(const Joiner& joiner);
  void finish(std::uint64_t key);
  void loop(Worker& worker);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::unordered_map<std::uint64_t, Line> lines_;
  std::deque<std::uint64_t> ready_;  // keys with an entry that may start once its lane is free
  std::unordered_map<std::uint64_t, int> busyLanes_;  // lane -> its entries running
  std::size_t running_ = 0;
  bool draining_ = false;
  std::vector<std::unique_ptr<Worker>> workers_;
};

}  // namespace jw::cloud::server
