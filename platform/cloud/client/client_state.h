#pragma once

#include <cstdint>
#include <optional>

#include "platform/async/stream.h"
#include "platform/cloud/client/auth.h"
#include "platform/cloud/client/cloud_database.h"
#include "platform/engine/channels/event_channel.h"
#include "platform/engine/channels/method_channel.h"

namespace jw::cloud::detail {

// What the default app's clients share: the messenger, whether the app is up, the signed-in user
// as the native side last reported it, and the database settings still to be sent. Lives on the
// event loop.
class ClientState {
 public:
  static ClientState& get();

  channels::Messenger* messenger = nullptr;
  bool initialized = false;
  std::optional<async::Future<void>> initializing;
  // Bumped by reset(): callbacks of an older generation change nothing.
  std::uint64_t generation = 0;

  std::optional<User> currentUser;
  async::StreamSubscription authStateSubscription;

  Settings settings;
  bool settingsSent = false;
  bool databaseUsed = false;

  // Throws CloudException("failed-precondition") before initializeApp.
  channels::Messenger& requireApp() const;
  // The messenger for database work: sends the settings first when they are new.
  channels::Messenger& useDatabase();

  // Takes a user reported by the native side; tells the sign-in state listeners when it changed.
  void setUser(std::optional<User> user);
  void failAuthState(std::exception_ptr error);
  // The sign-in changes of the whole run (broadcast).
  async::Stream<std::optional<User>> userChanges();

  void reset();

 private:
  std::optional<async::StreamController<std::optional<User>>> userChanges_;
};

// Calls a method and turns its error replies into the client's exceptions.
async::Future<Value> callCloud(const char* channel, std::string method, Value arguments);
async::Future<Value> callAuth(std::string method, Value arguments);

std::exception_ptr toCloudException(const channels::PlatformError& error);
std::exception_ptr toAuthException(const channels::PlatformError& error);

}  // namespace jw::cloud::detail
