#include "platform/cloud/server/joined_commits.h"

#include <string>

namespace jw::cloud::server {

void JoinedCommits::post(std::uint64_t key, channels::Map request, Reply reply) {
  std::uint64_t lane = 0;  // none known before its first commit
  {
    std::lock_guard lock(mutex_);
    pending_[key].push_back(Pending{std::move(request), std::move(reply)});
    if (const auto found = lanes_.find(key); found != lanes_.end()) {
      lane = found->second;
    }
  }
  if (!pool_.post(key, *this, lane)) {
    // The service stops: the request goes unanswered, as the others posted now do. Dropped
    // outside the lock, since the last hold on its client goes with it.
    Pending refused;
    std::lock_guard lock(mutex_);
    auto& queue = pending_.at(key);
    refused = std::move(queue.back());
    queue.pop_back();
    if (queue.empty()) {
      pending_.erase(key);
    }
  }
}

void JoinedCommits::forget(std::uint64_t key) {
  std::lock_guard lock(mutex_);
  lanes_.erase(key);
}

void JoinedCommits::runNext(PgConnection& db, const std::vector<std::uint64_t>& keys) {
  std::vector<Pending> taken;
  {
    std::lock_guard lock(mutex_);
    for (const auto key : keys) {
      auto& queue = pending_.at(key);
      taken.push_back(std::move(queue.front()));
      queue.pop_front();
      if (queue.empty()) {
        pending_.erase(key);
      }
    }
  }
  std::vector<const channels::Map*> requests;
  for (const auto& pending : taken) {
    requests.push_back(&pending.request);
  }
  auto answers = handler_.handleCommits(db, requests);
  {
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (!answers[i].uid.empty()) {
        lanes_[keys[i]] = std::hash<std::string>{}(answers[i].uid) | 1;  // never 0
      }
    }
  }
  for (std::size_t i = 0; i < taken.size(); ++i) {
    taken[i].reply(std::move(answers[i].reply));
  }
}

}  // namespace jw::cloud::server
