#include "platform/cloud/server/db_pool.h"

#include "platform/cloud/backend/cloud_error.h"
#include "platform/cloud/server/pg.h"

namespace jw::cloud::server {

DbPool::Worker::Worker(const std::string& conninfo)
    : connection(std::make_unique<PgConnection>(conninfo)) {}

DbPool::DbPool(const std::string& conninfo, std::size_t workers) {
  for (std::size_t i = 0; i < workers; ++i) {
    workers_.push_back(std::make_unique<Worker>(conninfo));
    Worker& worker = *workers_.back();
    worker.thread = std::thread([&worker] { loop(worker); });
  }
}

DbPool::~DbPool() {
  drain();
}

void DbPool::post(std::size_t index, Task task) {
  Worker& worker = *workers_[index % workers_.size()];
  {
    std::lock_guard lock(worker.mutex);
    if (worker.draining) {
      return;
    }
    worker.tasks.push_back(std::move(task));
  }
  worker.wake.notify_one();
}

void DbPool::drain() {
  for (auto& worker : workers_) {
    {
      std::lock_guard lock(worker->mutex);
      worker->draining = true;
    }
    worker->wake.notify_one();
  }
  for (auto& worker : workers_) {
    if (worker->thread.joinable()) {
      worker->thread.join();
    }
  }
}

void DbPool::loop(Worker& worker) {
  for (;;) {
    Task task;
    {
      std::unique_lock lock(worker.mutex);
      worker.wake.wait(lock, [&] { return worker.draining || !worker.tasks.empty(); });
      if (worker.tasks.empty()) {
        return;
      }
      task = std::move(worker.tasks.front());
      worker.tasks.pop_front();
    }
    try {
      worker.connection->ensureOpen();
    } catch (const backend::CloudError&) {
      // The task's first statement reports it.
    }
    task(*worker.connection);
  }
}

}  // namespace jw::cloud::server
