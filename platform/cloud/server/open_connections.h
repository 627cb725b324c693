/*
 * Registers open client connections under their address with weak references, so the registry
 * never keeps one alive. all() returns strong references to those still alive. Expired entries
 * stay until remove(), and empty() counts them too.
 */
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace jw::cloud::server {

class ClientConnection;

// The open WebSocket connections, told to go away when the service stops. Thread-safe.
class OpenConnections {
 public:
  void add(const std::shared_ptr<ClientConnection>& connection) {
    std::lock_guard lock(mutex_);
    // Adding the same connection again replaces its entry.
    open_[connection.get()] = connection;
  }
  void remove(const ClientConnection* connection) {
    std::lock_guard lock(mutex_);
    open_.erase(connection);
  }
  bool empty() const {
    std::lock_guard lock(mutex_);
    return open_.empty();
  }
  std::vector<std::shared_ptr<ClientConnection>> all() const {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<ClientConnection>> alive;
    for (const auto& [raw, connection] : open_) {
      // Connections already destroyed are skipped.
      if (auto open = connection.lock()) {
        alive.push_back(std::move(open));
      }
    }
    return alive;
  }

 private:
  mutable std::mutex mutex_;
  std::map<const ClientConnection*, std::weak_ptr<ClientConnection>> open_;
};

}  // namespace jw::cloud::server
