#include "start/start_up.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <exception>
#include <string_view>

#include "platform/async/errors.h"
#include "platform/async/timeout.h"
#include "platform/cloud/client/auth.h"
#include "platform/cloud/client/cloud_app.h"
#include "platform/cloud/client/cloud_database.h"
#include "platform/cloud/client/cloud_exception.h"
#include "services/credential_store.h"
#include "services/reminder_service.h"
#include "start/cloud_project_options.h"

namespace jotwell {
namespace {

constexpr auto kAutoSignInLimit = std::chrono::seconds(5);

// The answers that mean the remembered credentials will never work again; any other failure may
// pass, so they are tried at the next start.
bool meansCredentialsAreStale(std::string_view code) {
  constexpr std::array<std::string_view, 5> kStaleCodes = {
      "wrong-password", "invalid-credential", "user-not-found", "invalid-email", "user-disabled"};
  return std::find(kStaleCodes.begin(), kStaleCodes.end(), code) != kStaleCodes.end();
}

// Signs the last user in again when nobody is signed in. The limit ends only the waiting: a late
// success still signs the user in through the sign-in state. Never fails.
jw::async::Future<void> _tryAutoSignIn() {
  jw::cloud::Auth& auth = jw::cloud::Auth::instance();
  if (auth.currentUser()) {
    co_return;
  }
  const std::optional<Credentials> credentials = co_await CredentialStore::read();
  if (!credentials) {
    co_return;
  }
  bool forget = false;
  try {
    co_await jw::async::timeout(
        auth.signInWithEmailAndPassword(credentials->email, credentials->password),
        kAutoSignInLimit);
  } catch (const jw::cloud::AuthException& error) {
    forget = meansCredentialsAreStale(error.code());
  } catch (...) {
    // Offline, too slow or otherwise unlucky: the login screen takes over.
  }
  if (forget) {
    co_await CredentialStore::clear();
  }
}

jw::async::Future<void> runSteps(const StartSteps& steps) {
  steps.initializeToolkit();
  co_await jw::cloud::CloudApp::initializeApp(cloudProjectOptions());
  jw::cloud::CloudDatabase::instance().setSettings(jw::cloud::Settings{
      .persistenceEnabled = true, .cacheSizeBytes = jw::cloud::kCacheSizeUnlimited});
  co_await ReminderService::init();
  co_await _tryAutoSignIn();
  steps.showRoot();
}

}  // namespace

jw::async::Future<void> startUp(StartSteps steps) {
  std::exception_ptr failure;
  try {
    co_await runSteps(steps);
    co_return;
  } catch (...) {
    failure = std::current_exception();
  }
  jw::async::EventLoop::current().reportUncaught(failure);
  steps.showFailure(jw::async::errorText(failure));
}

}  // namespace jotwell
