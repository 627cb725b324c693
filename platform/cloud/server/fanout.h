#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/cloud/server/document_service.h"

namespace jw::cloud::server {

class ChangeListener;
class ClientConnection;
struct Counters;

// The live queries of this process's clients, and the pushes of each commit to them.
// Thread-safe; deliver() must be called in the listener's order. A watch is followed from its
// starting point on: the change listener hands on every commit after it, and pushes skip what a
// watch has had, so that between the replay and the live changes none is lost or sent twice.
class Fanout {
 public:
  Fanout(ChangeListener& listener, Counters& counters) : listener_(listener), counters_(counters) {}

  // Starts a watch, in place of one of the same id: pushes `replay`, then live every commit of
  // another session numbered after `upTo`.
  void add(const std::shared_ptr<ClientConnection>& connection, std::int64_t watchId,
           const Caller& caller, std::string collection, const std::vector<LoggedChange>& replay,
           std::int64_t upTo);
  void remove(const ClientConnection* connection, std::int64_t watchId);
  void removeAll(const ClientConnection* connection);
  // Changes of one account, oldest first, as the change listener read them.
  void deliver(const std::string& uid, const std::vector<LoggedChange>& changes);

 private:
  struct Watch {
    std::weak_ptr<ClientConnection> connection;
    std::string uid;
    std::string collection;
    std::int64_t sessionId = 0;
    std::int64_t seq = 0;  // the newest commit considered
  };
  using Key = std::pair<const ClientConnection*, std::int64_t>;

  void push(std::int64_t watchId, Watch& watch, const std::vector<LoggedChange>& changes);
  void erase(std::map<Key, Watch>::iterator found);

  ChangeListener& listener_;
  Counters& counters_;
  std::mutex mutex_;
  std::map<Key, Watch> watches_;
  std::map<std::string, std::set<Key>> byUid_;
};

}  // namespace jw::cloud::server
