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
                 std::string uid, std::string collection, std::int64_t sessionId) {
  const Key key{connection.get(), watchId};
  if (const auto found = watches_.find(key); found != watches_.end()) {
    erase(found);  // a watch id used again replaces the watch
  }
  byUid_[uid].insert(key);
  watches_[key] = Watch{connection, std::move(uid), std::move(collection), sessionId, 0, false};
}

void Fanout::activate(const ClientConnection* connection, std::int64_t watchId,
                      const std::vector<LoggedChange>& replay, std::int64_t upTo) {
  const auto found = watches_.find(Key{connection, watchId});
  if (found == watches_.end() || found->second.active) {
    return;
  }
  Watch& watch = found->second;
  push(watchId, watch, replay);
  watch.seq = std::max(watch.seq, upTo);
  watch.active = true;
  listener_.follow(watch.uid, upTo);
}

void Fanout::remove(const ClientConnection* connection, std::int64_t watchId) {
  if (const auto found = watches_.find(Key{connection, watchId}); found != watches_.end()) {
    erase(found);
  }
}

void Fanout::removeAll(const ClientConnection* connection) {
  for (auto it = watches_.lower_bound(Key{connection, std::numeric_limits<std::int64_t>::min()});
       it != watches_.end() && it->first.first == connection;) {
    erase(it++);
  }
}

void Fanout::erase(std::map<Key, Watch>::iterator found) {
  const std::string& uid = found->second.uid;
  if (found->second.active) {
    listener_.unfollow(uid);
  }
  if (auto keys = byUid_.find(uid); keys != byUid_.end()) {
    keys->second.erase(found->first);
    if (keys->second.empty()) {
      byUid_.erase(keys);
    }
  }
  watches_.erase(found);
}

void Fanout::deliver(const std::string& uid, const std::vector<LoggedChange>& changes) {
  const auto keys = byUid_.find(uid);
  if (keys == byUid_.end()) {
    return;
  }
  for (const Key& key : keys->second) {
    Watch& watch = watches_.at(key);
    if (watch.active) {  // one not yet active reads these as its starting point or replay
      push(key.second, watch, changes);
    }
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
    for (; i < changes.size() && changes[i].seq == seq; ++i) {
      foreign = changes[i].origin != watch.sessionId;
      if (backend::parentOf(changes[i].change.path) == watch.collection) {
        documents.push_back(wire::toValue(changes[i].change));
      }
    }
    if (seq <= watch.seq) {
      continue;
    }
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
