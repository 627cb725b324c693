#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/cloud/backend/backend.h"
#include "platform/cloud/remote/web_socket.h"

namespace jw::cloud::remote {

struct RemoteBackendOptions {
  Endpoint endpoint;
  // Reconnection waits this long after the first failure, doubling up to the maximum (each wait
  // varied by up to a fifth, so that many clients do not return at once).
  std::chrono::milliseconds firstRetry{250};
  std::chrono::milliseconds longestRetry{30000};
  // After this long without a message the service is asked for a sign of life; as long again
  // without one, the connection is taken as dead and made anew.
  std::chrono::milliseconds heartbeat{15000};
};

// The backend spoken to over the network: the cloud service, through one WebSocket that is
// reconnected whenever it drops. Every call returns at once; replies and changes come from the
// backend's own thread, replies in call order. Calls made while the service cannot be reached
// fail "unavailable" — except a commit already sent: it is sent again after reconnecting under
// the same batch id, so the service applies it exactly once, and its reply comes then. Watches
// are resumed after a reconnect from the last change they heard, none lost or repeated.
class RemoteBackend final : public backend::Backend {
 public:
  explicit RemoteBackend(RemoteBackendOptions options);
  // Closes the connection; replies not yet received are dropped.
  ~RemoteBackend() override;

  void createUser(std::string email, std::string password,
                  backend::Reply<backend::Session> reply) override;
  void signIn(std::string email, std::string password,
              backend::Reply<backend::Session> reply) override;
  void signOut(std::string token) override;
  void commit(std::string token, backend::SharedWrites writes,
              backend::Reply<backend::CommitResult> reply) override;
  void runQuery(std::string token, backend::Query query,
                backend::Reply<std::vector<backend::Document>> reply) override;
  backend::SubscriptionId watch(
      std::string token, std::string collectionPath,
      std::function<void(std::vector<backend::DocumentChange>)> onChange) override;
  backend::SubscriptionId watchReachability(std::function<void(bool reachable)> onChange) override;
  void unwatch(backend::SubscriptionId id) override;
  bool reachable() const override;

  // The address of the build's cloud options ("wss://host[:port][/path]"), parsed; none when
  // the text is empty. Throws CloudError("invalid-argument") for anything but a wss address.
  static std::optional<Endpoint> parseAddress(const std::string& address);

 private:
  class Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace jw::cloud::remote
