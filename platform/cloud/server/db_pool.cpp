/*
 * Runs database work on a fixed set of threads, each with its own connection. add() appends an
 * entry to its key's line under the mutex and puts the key on ready_ only when that line was idle
 * and empty, so a key is on ready_ at most once and runs one entry at a time. loop() takes the
 * first ready key whose lane is free, may pull in more ready keys whose next entry belongs to the
 * same joiner, and runs them with the lock released. finish() then puts back each key that still
 * has entries. drain() refuses new posts, and workers leave once nothing startable is ready and
 * nothing runs.
 */
#include "platform/cloud/server/db_pool.h"

#include <algorithm>

#include "platform/cloud/backend/cloud_error.h"
#include "platform/cloud/server/pg.h"

namespace jw::cloud::server {

DbPool::Worker::Worker(const std::string& conninfo)
    : connection(std::make_unique<PgConnection>(conninfo)) {}

DbPool::DbPool(const std::string& conninfo, std::size_t workers) {
  for (std::size_t i = 0; i < workers; ++i) {
    workers_.push_back(std::make_unique<Worker>(conninfo));
  }
  for (auto& worker : workers_) {
    // The lambda binds the Worker itself, which its unique_ptr keeps at one address. Threads start
    // only after every worker is built, so workers_ is never resized while a thread uses it.
    worker->thread = std::thread([this, &own = *worker] { loop(own); });
  }
}

DbPool::~DbPool() {
  drain();
}

void DbPool::post(std::uint64_t key, Task task) {
  add(key, Entry{std::move(task), nullptr, 0});
}

bool DbPool::post(std::uint64_t key, Joiner& joiner, std::uint64_t lane) {
  return add(key, Entry{nullptr, &joiner, lane});
}

bool DbPool::add(std::uint64_t key, Entry entry) {
  {
    std::lock_guard lock(mutex_);
    if (draining_) {
      return false;
    }
    Line& line = lines_[key];
    line.entries.push_back(std::move(entry));
    if (line.running || line.entries.size() > 1) {
      return true;  // its turn comes when the entry before it is done
    }
    // A line that was running or already had entries is already on ready_ or will be put back by
    // finish(), so the key is added only here.
    ready_.push_back(key);
  }
  wake_.notify_one();
  return true;
}

void DbPool::drain() {
  {
    std::lock_guard lock(mutex_);
    draining_ = true;
  }
  wake_.notify_all();
  for (auto& worker : workers_) {
    if (worker->thread.joinable()) {
      worker->thread.join();
    }
  }
}

bool DbPool::mayStart(std::uint64_t key) const {
  const Entry& next = lines_.at(key).entries.front();
  // Lane 0 means no lane, so such work never waits on another worker.
  return next.lane == 0 || !busyLanes_.contains(next.lane);
}

DbPool::Entry DbPool::start(std::uint64_t key) {
  Line& line = lines_.at(key);
  Entry entry = std::move(line.entries.front());
  line.entries.pop_front();
  line.running = true;
  ++running_;
  return entry;
}

std::vector<std::uint64_t> DbPool::joining(const Joiner& joiner) {
  std::vector<std::uint64_t> keys;
  // The + 1 leaves room for the entry the worker already took, so with kMostJoined 32 at most 31
  // other keys join it.
  for (auto it = ready_.begin(); it != ready_.end() && keys.size() + 1 < kMostJoined;) {
    if (lines_.at(*it).entries.front().joiner == &joiner && mayStart(*it)) {
      keys.push_back(*it);
      it = ready_.erase(it);
    } else {
      ++it;
    }
  }
  return keys;
}

void DbPool::finish(std::uint64_t key) {
  --running_;
  Line& line = lines_.at(key);
  line.running = false;
  if (line.entries.empty()) {
    lines_.erase(key);
  } else {
    // Going to the back lets keys that waited longer run before this key's next entry.
    ready_.push_back(key);
    wake_.notify_one();
  }
}

void DbPool::loop(Worker& worker) {
  std::unique_lock lock(mutex_);
  for (;;) {
    // Draining ends once nothing is ready and nothing runs that could make more ready.
    auto next = ready_.end();
    wake_.wait(lock, [&] {
      // This skips ready keys whose lane is busy, so one held-up lane does not block other work
      // behind it.
      next = std::find_if(ready_.begin(), ready_.end(), [&](auto key) { return mayStart(key); });
      return next != ready_.end() || (draining_ && running_ == 0);
    });
    if (next == ready_.end()) {
      // Waking the others lets every waiting worker see the same end condition and return too.
      wake_.notify_all();
      return;
    }
    const std::uint64_t key = *next;
    ready_.erase(next);
    Entry entry = start(key);
    std::vector<std::uint64_t> keys{key};
    std::vector<std::uint64_t> lanes{entry.lane};
    // joining() runs before the lanes are counted busy, so entries in the taken entry's own lane
    // still pass mayStart() and join it on this worker.
    if (entry.joiner != nullptr) {
      for (const auto other : joining(*entry.joiner)) {
        lanes.push_back(start(other).lane);
        keys.push_back(other);
      }
    }
    for (const auto lane : lanes) {
      if (lane != 0) {
        // Counted once per entry, so a lane shared by several joined entries is freed only after
        // all of them finish.
        ++busyLanes_[lane];
      }
    }
    lock.unlock();
    try {
      worker.connection->ensureOpen();
    } catch (const backend::CloudError&) {
      // The work's first statement reports it.
    }
    if (entry.joiner != nullptr) {
      entry.joiner->runNext(*worker.connection, keys);
    } else {
      entry.task(*worker.connection);
      entry.task = nullptr;  // what it holds goes before the lock is taken again
    }
    lock.lock();
    for (const auto done : keys) {
      finish(done);
    }
    bool freed = false;
    for (const auto lane : lanes) {
      if (lane != 0 && --busyLanes_[lane] == 0) {
        busyLanes_.erase(lane);
        freed = true;
      }
    }
    // A finished line may have put its key back, but finish() already woke a worker for that; this
    // wakes the rest for freed lanes or for the drain's end.
    if (freed || (draining_ && running_ == 0)) {
      wake_.notify_all();  // work that waited for a lane may start
    }
  }
}

}  // namespace jw::cloud::server
