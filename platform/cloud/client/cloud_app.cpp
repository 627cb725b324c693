/*
 * Brings the default app up. initializeApp starts one attempt that sends the options on the core
 * channel, then subscribes to the native auth-state event channel and waits for its first event,
 * so the signed-in user is known before the app counts as initialized. Callers arriving while an
 * attempt runs share it through ClientState::initializing, and a failed attempt clears it so a
 * later call retries. Each attempt captures the state's generation, so callbacks and completions
 * from before a reset leave the new state untouched.
 */
#include "platform/cloud/client/cloud_app.h"

#include "platform/cloud/client/client_state.h"
#include "platform/cloud/client/cloud_exception.h"
#include "platform/cloud/client/wire.h"

namespace jw::cloud {

namespace {

using detail::ClientState;

Map optionsValue(const CloudOptions& options) {
  return Map{{"apiKey", options.apiKey},
             {"appId", options.appId},
             {"messagingSenderId", options.messagingSenderId},
             {"projectId", options.projectId},
             {"authDomain", options.authDomain},
             {"storageBucket", options.storageBucket}};
}

// Follows the native sign-in state for the rest of the run; completes with its first event, the
// current user or none.
async::Future<void> followAuthState(channels::Messenger& messenger, std::uint64_t generation) {
  // Completed by the subscription's first event or first error, whichever arrives first; anything
  // later goes to the shared state instead.
  async::Completer<void> first;
  // Kept in the shared state so that reset can cancel it; otherwise it lasts for the rest of the
  // run.
  ClientState::get().authStateSubscription =
      channels::EventChannel(messenger, wire::kAuthStateChannel)
          .receiveStream(nullptr, detail::toAuthException)
          .listen(
              [first, generation](const Value& event) mutable {
                auto& state = ClientState::get();
                // An event from a subscription made before a reset belongs to the old app and is
                // ignored.
                if (state.generation != generation) {
                  return;
                }
                // A malformed event fails the authStateChanges listeners but still counts as the
                // first event, so initialization goes on.
                try {
                  state.setUser(wire::userFrom(event));
                } catch (...) {
                  state.failAuthState(std::current_exception());
                }
                if (!first.isCompleted()) {
                  first.complete();
                }
              },
              [first, generation](std::exception_ptr error) mutable {
                if (ClientState::get().generation != generation) {
                  return;
                }
                // An error before any event fails the initialization with the AuthException built
                // by toAuthException; after that, errors go to the auth-state listeners.
                if (!first.isCompleted()) {
                  first.completeError(error);
                  return;
                }
                ClientState::get().failAuthState(error);
              });
  return first.future();
}

async::Future<void> initialize(CloudOptions options) {
  channels::Messenger* messenger = ClientState::get().messenger;
  if (messenger == nullptr) {
    throw CloudException("failed-precondition", "No channel to the native side");
  }
  // Captured before any await, so a reset during the calls leaves this attempt unable to set
  // initialized.
  const std::uint64_t generation = ClientState::get().generation;
  auto reply = channels::MethodChannel(*messenger, wire::kCoreChannel)
                   .invokeMethod("initializeApp", optionsValue(options));
  try {
    co_await std::move(reply);
  } catch (const channels::PlatformError& error) {
    std::rethrow_exception(detail::toCloudException(error));
  }
  // Waiting for the first auth-state event is what makes currentUser() meaningful once
  // initializeApp completes.
  co_await followAuthState(*messenger, generation);
  auto& state = ClientState::get();
  if (state.generation == generation) {
    state.initialized = true;
  }
}

async::Future<void> initializeOnce(async::Future<void> attempt) {
  try {
    co_await attempt;
  } catch (...) {
    ClientState::get().initializing.reset();  // a failed attempt may be made again
    throw;
  }
}

}  // namespace

void CloudApp::useMessenger(channels::Messenger& messenger) {
  ClientState::get().messenger = &messenger;
}

async::Future<void> CloudApp::initializeApp(CloudOptions options) {
  auto& state = ClientState::get();
  // After success, initializing stays set, but this check answers first.
  if (state.initialized) {
    return async::readyFuture();
  }
  if (!state.initializing) {
    // The attempt is wrapped so its failure clears initializing; the wrapped future is the one
    // every concurrent caller receives.
    state.initializing.emplace(initializeOnce(initialize(std::move(options))));
  }
  return *state.initializing;
}

bool CloudApp::isInitialized() {
  return ClientState::get().initialized;
}

void CloudApp::reset() {
  ClientState::get().reset();
}

}  // namespace jw::cloud
