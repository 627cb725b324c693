#pragma once

#include <string>

#include "platform/async/future.h"

namespace jw::channels {
class Messenger;
}

namespace jw::cloud {

// The cloud project's options, fixed when the application is built.
struct CloudOptions {
  std::string apiKey;
  std::string appId;
  std::string messagingSenderId;
  std::string projectId;
  std::string authDomain;
  std::string storageBucket;
};

// The default app: initialised once per run, before the authentication and database clients
// are used. The clients reach the native side only through the messenger given here.
class CloudApp {
 public:
  // The app side of the channels to the native plugins; set by the host binding (or a test
  // harness) before initializeApp. The messenger must outlive every use of the clients.
  static void useMessenger(channels::Messenger& messenger);

  // Initialises the default app on the native side and loads the signed-in user, so that
  // Auth::currentUser() is meaningful once the future completes. Fails with CloudException
  // ("failed-precondition" without a messenger, or the native side's code), or with the
  // AuthException of a sign-in state that cannot be read, and leaves the app uninitialised. A
  // second call on an initialised app completes at once; calls while one runs share it.
  static async::Future<void> initializeApp(CloudOptions options);
  static bool isInitialized();

  // Drops the default app, the clients' cached state and their channel subscriptions, so that
  // the next initializeApp starts afresh (the test harness tears down with it).
  static void reset();
};

}  // namespace jw::cloud
