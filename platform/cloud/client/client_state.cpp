/*
 * Holds the one ClientState of the run and the helpers that route method calls through it.
 * requireApp and useDatabase refuse work before the app is initialized, and useDatabase also sends
 * the pending database settings once, ahead of the first database call. setUser, failAuthState and
 * userChanges feed a broadcast stream that is created on first listen. reset returns every field
 * to its starting value and bumps the generation. callCloud and callAuth invoke a method on a
 * channel and turn platform and codec errors into CloudException or AuthException.
 */
#include "platform/cloud/client/client_state.h"

#include "platform/cloud/client/cloud_exception.h"
#include "platform/cloud/client/wire.h"
#include "platform/engine/channels/codec.h"

namespace jw::cloud::detail {

ClientState& ClientState::get() {
  static ClientState state;
  return state;
}

channels::Messenger& ClientState::requireApp() const {
  // A messenger set by useMessenger is not enough; initializeApp must also have finished.
  if (!initialized || messenger == nullptr) {
    throw CloudException("failed-precondition", "The default app has not been initialized");
  }
  return *messenger;
}

namespace {

// Sends the settings; a refusal, unlikely after the checks of setSettings, goes to the loop's
// handler for uncaught errors since no caller waits for it.
async::Future<void> sendSettings(Settings settings) {
  auto reply = callCloud(wire::kDatabaseChannel, "settings",
                         Map{{"persistenceEnabled", settings.persistenceEnabled},
                             {"cacheSizeBytes", settings.cacheSizeBytes}});
  co_await std::move(reply);
}

}  // namespace

channels::Messenger& ClientState::useDatabase() {
  channels::Messenger& channelTo = requireApp();
  // Marked before the settings go out, so setSettings refuses changes from here on even while the
  // settings message is still in flight.
  databaseUsed = true;
  if (!settingsSent) {
    // Set before sending, so a second database call does not send the settings again; reset clears
    // it so the next app sends them afresh.
    settingsSent = true;
    // Messages keep their order, so the native side has the settings before the call that
    // follows.
    (void)sendSettings(settings);
  }
  return channelTo;
}

void ClientState::setUser(std::optional<User> user) {
  // Equal users are not reported: a sign-in reply and the auth-state event for the same user give
  // listeners one change, not two.
  if (user == currentUser) {
    return;
  }
  currentUser = user;
  // With no listener yet there is no controller, and the change is only kept in currentUser.
  if (userChanges_) {
    userChanges_->add(std::move(user));
  }
}

void ClientState::failAuthState(std::exception_ptr error) {
  if (userChanges_) {
    userChanges_->addError(std::move(error));
  }
}

async::Stream<std::optional<User>> ClientState::userChanges() {
  if (!userChanges_) {
    // Created on the first listen and shared by every authStateChanges stream; a reset drops it so
    // the next run gets a new one.
    userChanges_.emplace(true);
  }
  return userChanges_->stream();
}

void ClientState::reset() {
  // Stops native auth-state events first; events already queued are ignored because of the
  // generation bump below.
  authStateSubscription.cancel();
  if (userChanges_) {
    // Closing ends every stream forwarded from it, through their done handlers.
    userChanges_->close();
    userChanges_.reset();
  }
  messenger = nullptr;
  initialized = false;
  initializing.reset();
  // Pending initialize attempts compare against this, so one started before the reset cannot mark
  // the new app initialized.
  ++generation;
  currentUser.reset();
  settings = Settings{};
  settingsSent = false;
  databaseUsed = false;
}

std::exception_ptr toCloudException(const channels::PlatformError& error) {
  return std::make_exception_ptr(CloudException(error.code(), error.message()));
}

std::exception_ptr toAuthException(const channels::PlatformError& error) {
  return std::make_exception_ptr(AuthException(error.code(), error.message()));
}

async::Future<Value> callCloud(const char* channel, std::string method, Value arguments) {
  channels::Messenger& messenger = ClientState::get().requireApp();
  auto reply = channels::MethodChannel(messenger, channel)
                   .invokeMethod(std::move(method), std::move(arguments));
  try {
    // Awaiting inside the try is what lets an error reply be caught and rethrown as the client's
    // own exception; a codec error, a value the codec cannot carry, becomes "invalid-argument".
    co_return co_await std::move(reply);
  } catch (const channels::PlatformError& error) {
    std::rethrow_exception(toCloudException(error));
  } catch (const channels::CodecError& error) {
    throw CloudException("invalid-argument", error.what());
  }
}

async::Future<Value> callAuth(std::string method, Value arguments) {
  // The precondition failure is an AuthException, unlike requireApp's CloudException, matching the
  // rest of the auth client.
  if (!ClientState::get().initialized) {
    throw AuthException("failed-precondition", "The default app has not been initialized");
  }
  auto reply = channels::MethodChannel(*ClientState::get().messenger, wire::kAuthChannel)
                   .invokeMethod(std::move(method), std::move(arguments));
  try {
    co_return co_await std::move(reply);
  } catch (const channels::PlatformError& error) {
    std::rethrow_exception(toAuthException(error));
  } catch (const channels::CodecError& error) {
    throw AuthException("invalid-argument", error.what());
  }
}

}  // namespace jw::cloud::detail
