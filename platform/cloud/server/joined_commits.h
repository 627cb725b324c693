#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/cloud/server/db_pool.h"
#include "platform/cloud/server/request_handler.h"
#include "platform/engine/channels/value.h"

namespace jw::cloud::server {

// The clients' "commit" requests, which the database workers take several at a time and make
// in one transaction: one client's in the order it sent them, each after the client's requests
// before it. A client's commits go in the lane of the account its last commit was of, so that
// one account's commits are not made in two transactions at once, the one waiting on the
// other's lock. Thread-safe.
class JoinedCommits final : public DbPool::Joiner {
 public:
  using Reply = std::function<void(channels::Map reply)>;

  JoinedCommits(DbPool& pool, RequestHandler& handler) : pool_(pool), handler_(handler) {}

  // Queues `request` among the requests of the client `key`; `reply` is called on a worker.
  void post(std::uint64_t key, channels::Map request, Reply reply);
  void runNext(PgConnection& db, const std::vector<std::uint64_t>& keys) override;
  // The client `key` is gone.
  void forget(std::uint64_t key);

 private:
  struct Pending {
    channels::Map request;
    Reply reply;
  };

  DbPool& pool_;
  RequestHandler& handler_;
  std::mutex mutex_;
  std::unordered_map<std::uint64_t, std::deque<Pending>> pending_;
  std::unordered_map<std::uint64_t, std::uint64_t> lanes_;  // client -> lane of its account
};

}  // namespace jw::cloud::server
