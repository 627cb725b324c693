/*
 * Tracks live watches and pushes each commit to them. watches_ is keyed by (connection address,
 * watch id), and byUid_ indexes the same keys by account so that deliver() reaches only that
 * account's watches. erase() keeps the two maps and the listener in step: each add() follows the
 * account once and each erase() unfollows it once. Each Watch's seq is the newest commit it has
 * considered, and push() skips anything at or below it, which lets replayed and live changes
 * overlap without a commit being sent twice. A single mutex covers every call.
 */
#include "platform/cloud/server/fanout.h"

#include <algorithm>
#include <limits>

#include "platform/cloud/backend/paths.h"
#include "platform/cloud/server/change_listener.h"
#include "platform/cloud/server/client_connection.h"
#include "platform/cloud/server/counters.h"
#include "platform/cloud/wire/protocol.h"

namespace jw::cloud::server {

void Fanout::add(const std::shared_ptr<ClientConnection>& connection, std::int64_t watchId,
                 const Caller& caller, std::string collection,
                 const std::vector<LoggedChange>& replay, std::int64_t upTo) {
  // The map orders keys by connection address first, so all watches of one connection sit next to
  // each other; removeAll() relies on this.
  const Key key{connection.get(), watchId};
  std::lock_guard lock(mutex_);
  if (const auto found = watches_.find(key); found != watches_.end()) {
    erase(found);  // a watch id used again replaces the watch
  }
  byUid_[caller.uid].insert(key);
  // seq starts at 0, so every replayed commit with a positive number is pushed.
  Watch& watch = watches_[key] =
      Watch{connection, caller.uid, std::move(collection), caller.sessionId, 0};
  push(watchId, watch, replay);
  // Raising seq to upTo makes later deliveries skip commits the replay already covered. For
  // example, with a replay ending at 40 and upTo 45, a delivered commit 44 is dropped.
  watch.seq = std::max(watch.seq, upTo);
  // This runs under the lock, so a deliver() for this account waits until the watch is fully set
  // up.
  listener_.follow(caller.uid, upTo);
}

void Fanout::remove(const ClientConnection* connection, std::int64_t watchId) {
  std::lock_guard lock(mutex_);
  if (const auto found = watches_.find(Key{connection, watchId}); found != watches_.end()) {
    erase(found);
  }
}

void Fanout::removeAll(const ClientConnection* connection) {
  std::lock_guard lock(mutex_);
  // Pairing this connection with the smallest id gives its first key, and the loop stops at the
  // first key of another connection.
  for (auto it = watches_.lower_bound(Key{connection, std::numeric_limits<std::int64_t>::min()});
       it != watches_.end() && it->first.first == connection;) {
    // The post-increment moves the iterator on before erase() invalidates it.
    erase(it++);
  }
}

void Fanout::erase(std::map<Key, Watch>::iterator found) {
  const std::string& uid = found->second.uid;
  listener_.unfollow(uid);
  if (auto keys = byUid_.find(uid); keys != byUid_.end()) {
    keys->second.erase(found->first);
    if (keys->second.empty()) {
      byUid_.erase(keys);
    }
  }
  watches_.erase(found);
}

void Fanout::deliver(const std::string& uid, const std::vector<LoggedChange>& changes) {
  std::lock_guard lock(mutex_);
  const auto keys = byUid_.find(uid);
  if (keys == byUid_.end()) {
    return;
  }
  for (const Key& key : keys->second) {
    // at() cannot miss because erase() removes a key from byUid_ and watches_ together.
    push(key.second, watches_.at(key), changes);
  }
}

void Fanout::push(std::int64_t watchId, Watch& watch, const std::vector<LoggedChange>& changes) {
  const auto connection = watch.connection.lock();
  std::size_t i = 0;
  while (i < changes.size()) {
    // One push per commit: the commit's documents inside the watched collection.
    const std::int64_t seq = changes[i].seq;
    channels::List documents;
    bool foreign = false;
    // Consecutive entries with the same seq form one commit, so changes must arrive grouped and
    // ordered by seq. foreign ends up reflecting the group's last entry.
    for (; i < changes.size() && changes[i].seq == seq; ++i) {
      foreign = changes[i].origin != watch.sessionId;
      // Only documents directly in the collection count; parentOf() must equal it exactly.
      if (backend::parentOf(changes[i].change.path) == watch.collection) {
        documents.push_back(wire::toValue(changes[i].change));
      }
    }
    // The group has already been stepped over, so skipping here moves on to the next commit.
    if (seq <= watch.seq) {
      continue;
    }
    // seq advances even when nothing is sent, for instance for the watch's own session's commit or
    // after the connection has gone.
    watch.seq = seq;
    // A session learns its own commits from their replies.
    if (connection == nullptr || !foreign || documents.empty()) {
      continue;
    }
    ++counters_.pushes;
    connection->send(channels::Map{{"v", wire::kProtocolVersion},
                                   {"push", watchId},
                                   {"seq", seq},
                                   {"changes", std::move(documents)}});
  }
}

}  // namespace jw::cloud::server
