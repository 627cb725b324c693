#include "platform/cloud/server/db_pool.h"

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
    worker->thread = std::thread([this, &own = *worker] { loop(own); });
  }
}

DbPool::~DbPool() {
  drain();
}

void DbPool::post(std::uint64_t key, Task task) {
  {
    std::lock_guard lock(mutex_);
    if (draining_) {
      return;
    }
    Line& line = lines_[key];
    line.tasks.push_back(std::move(task));
    if (line.running || line.tasks.size() > 1) {
      return;  // its turn comes when the task before it is done
    }
    ready_.push_back(key);
  }
  wake_.notify_one();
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

void DbPool::loop(Worker& worker) {
  std::unique_lock lock(mutex_);
  for (;;) {
    // Draining ends once nothing is ready and nothing runs that could make more ready.
    wake_.wait(lock, [&] { return !ready_.empty() || (draining_ && running_ == 0); });
    if (ready_.empty()) {
      wake_.notify_all();
      return;
    }
    const std::uint64_t key = ready_.front();
    ready_.pop_front();
    Line& line = lines_.at(key);
    Task task = std::move(line.tasks.front());
    line.tasks.pop_front();
    line.running = true;
    ++running_;
    lock.unlock();
    try {
      worker.connection->ensureOpen();
    } catch (const backend::CloudError&) {
      // The task's first statement reports it.
    }
    task(*worker.connection);
    task = nullptr;  // what it holds goes before the lock is taken again
    lock.lock();
    --running_;
    Line& after = lines_.at(key);
    after.running = false;
    if (after.tasks.empty()) {
      lines_.erase(key);
    } else {
      ready_.push_back(key);
      wake_.notify_one();
    }
    if (draining_ && running_ == 0) {
      wake_.notify_all();
    }
  }
}

}  // namespace jw::cloud::server
