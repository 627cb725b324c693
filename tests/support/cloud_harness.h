#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/async/run_loop.h"
#include "platform/cloud/backend/embedded_backend.h"
#include "platform/cloud/client/auth.h"

namespace jw::channels {
class InProcessMessenger;
class Messenger;
}  // namespace jw::channels
namespace jw::cloud::sdk {
class Sdk;
}
namespace jw::cloud::plugins {
class AuthPlugin;
class CorePlugin;
class DatabasePlugin;
}  // namespace jw::cloud::plugins

namespace jw::cloud::testing {

// One write of an accepted commit: the document's path, "set", "update" or "delete", and the
// keys of the written data in their order (none for a delete).
struct CommittedWrite {
  std::string path;
  std::string kind;
  std::vector<std::string> fieldKeys;
  bool operator==(const CommittedWrite&) const = default;
};

// The whole cloud stack in one process, on the test's loop: the client, the messenger, the three
// plugins, the SDK and an embedded backend in a fresh temporary folder (with a low PBKDF2
// iteration count). Constructing it initialises the default app; destroying it resets the
// default app and the clients' singletons and removes the folder. One at a time.
class CloudHarness {
 public:
  static constexpr auto kWaitLimit = std::chrono::seconds(20);

  explicit CloudHarness(async::RunLoop& loop);
  ~CloudHarness();
  CloudHarness(const CloudHarness&) = delete;
  CloudHarness& operator=(const CloudHarness&) = delete;

  // Creates the account and leaves it signed in.
  User createUser(std::string email = "ada@example.com", std::string password = "correct horse");
  User signIn(std::string email = "ada@example.com", std::string password = "correct horse");
  void signOut();

  // Playing offline: while unreachable every backend call fails "unavailable".
  void setBackendReachable(bool reachable);
  // How many snapshot listeners the SDK keeps active, once everything queued on the loop has run.
  std::size_t activeSnapshotListeners();
  // The writes of every accepted commit, oldest commit first.
  std::vector<std::vector<CommittedWrite>> commits() const;
  // The backend itself, for its other test controls (refusing commits, disabling accounts).
  backend::EmbeddedBackend& backend() { return *backend_; }
  // The app side of the channels, for tests that speak to the plugins directly.
  channels::Messenger& appMessenger();

  // Runs the loop (also for work that other threads post to it) until `done` holds; false
  // after `limit` of real time.
  bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = kWaitLimit);
  // Runs the loop until `future` completes and gives its value or rethrows its failure.
  template <typename T>
  T wait(async::Future<T> future) {
    future.onComplete([](const async::Future<T>&) {});  // read here: not an unhandled failure
    if (!runUntil([&] { return future.isDone(); })) {
      throw std::runtime_error("the cloud stack did not answer in time");
    }
    return future.value();
  }

 private:
  async::RunLoop* loop_;
  std::filesystem::path folder_;
  std::shared_ptr<backend::EmbeddedBackend> backend_;
  std::unique_ptr<sdk::Sdk> sdk_;
  std::unique_ptr<channels::InProcessMessenger> messenger_;
  std::unique_ptr<plugins::CorePlugin> core_;
  std::unique_ptr<plugins::AuthPlugin> auth_;
  std::unique_ptr<plugins::DatabasePlugin> database_;
};

}  // namespace jw::cloud::testing
