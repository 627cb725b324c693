/*
 * Tests startUp against the in-process cloud harness on a virtual-time run loop. Each test may
 * first store credentials through CredentialStore, then calls start(), which resets the default
 * CloudApp and passes StartSteps callbacks that append to log_ and record what the root saw. The
 * loop then runs until a step other than the toolkit one has logged. The checks cover the order of
 * the steps, the user signed in when the root shows, the time it took, and whether the remembered
 * credentials survive.
 */
#include "start/start_up.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/errors.h"
#include "platform/async/run_loop.h"
#include "platform/cloud/client/auth.h"
#include "platform/cloud/client/cloud_app.h"
#include "platform/cloud/client/cloud_database.h"
#include "platform/cloud/client/cloud_exception.h"
#include "platform/os/protected_store.h"
#include "services/credential_store.h"
#include "tests/platform/os/support/protector_fixture.h"
#include "tests/support/cloud_harness.h"

namespace jotwell {
namespace {

using jw::cloud::Auth;
using jw::cloud::CloudApp;
using jw::cloud::CloudDatabase;
using namespace std::chrono_literals;

constexpr const char* kEmail = "ada@example.com";
constexpr const char* kPassword = "correct horse";

// The start against the in-process cloud with an account that is signed out, on a virtual clock.
// The default app is reset after the account is made, so the start initialises it itself.
class StartUpTest : public ::testing::Test, protected jw::os::testing::ProtectorFixture {
 protected:
  void SetUp() override {
#ifndef _WIN32
    // Points the protected store's file into the fixture's temporary folder, so the credential
    // file removed here and in TearDown never belongs to the real user and no test starts with
    // credentials left by another.
    setenv("XDG_CONFIG_HOME", folder_.path().c_str(), 1);
#endif
    credentialFile_ = jw::os::ProtectedStore::forCurrentUser().file();
    std::filesystem::remove(credentialFile_);
    // The account exists in the backend but no one is signed in, so any sign-in at start has to
    // come from remembered credentials.
    cloud_.createUser(kEmail, kPassword);
    cloud_.signOut();
  }
  void TearDown() override {
    std::filesystem::remove(credentialFile_);
  }

  // Saves through the same store startUp reads, waiting on the harness so the file is written
  // before start() runs.
  void remember(std::string password = kPassword) {
    cloud_.wait(CredentialStore::save(kEmail, std::move(password)));
  }
  std::optional<Credentials> remembered() {
    return cloud_.wait(CredentialStore::read());
  }

  jw::cloud::backend::EmbeddedBackend& backend() {
    return cloud_.backend();
  }

  // Starts the application on a fresh default app; the steps the toolkit will take are recorded.
  void start() {
    // Without the reset the app would already be initialised. Without the harness messenger its
    // initialisation fails, as the last test shows when it skips this step.
    CloudApp::reset();
    CloudApp::useMessenger(cloud_.appMessenger());
    // rootShownAfter_ is measured from here in virtual time, so the late sign-in case can expect
    // exactly 5s.
    started_ = loop_.now();
    start_ = startUp(StartSteps{
        .initializeToolkit =
            [this] {
              log_.push_back("toolkit");
              // The toolkit step must come before the cloud app is initialised.
              EXPECT_FALSE(CloudApp::isInitialized());
            },
        .showRoot =
            [this] {
              log_.push_back("root");
              rootShownAfter_ = loop_.now() - started_;
              // Captured at the moment the root shows, so the tests can tell whether the sign-in
              // finished before it or after.
              userAtRoot_ = Auth::instance().currentUser();
            },
        .showFailure = [this](const std::string& text) { log_.push_back("failure: " + text); },
    });
  }
  bool runUntil(const std::function<bool()>& done) {
    return cloud_.runUntil(done, std::chrono::seconds(20));
  }
  // True once the last logged step is the root or a failure; an empty log or a lone "toolkit"
  // means the start is still running.
  bool finished() const {
    return !log_.empty() && log_.back() != "toolkit";
  }

  // Virtual time lets loop_.advance(6s) pass the sign-in limit at once. loop_ is declared before
  // cloud_, which takes it by reference, so it is built before cloud_ and destroyed after it.
  jw::async::RunLoop loop_{jw::async::RunLoop::ClockKind::virtualTime};
  jw::os::testing::TemporaryFolder folder_;
  jw::cloud::testing::CloudHarness cloud_{loop_};
  std::filesystem::path credentialFile_;
  std::vector<std::string> log_;
  jw::async::TimePoint started_;
  jw::async::Duration rootShownAfter_{};
  std::optional<jw::cloud::User> userAtRoot_;
  std::optional<jw::async::Future<void>> start_;
};

TEST_F(StartUpTest, RunsTheStepsInOrderAndSignsInBeforeTheRootShows) {
  remember();
  start();
  ASSERT_TRUE(runUntil([&] { return finished(); }));
  EXPECT_EQ(log_, (std::vector<std::string>{"toolkit", "root"}));
  EXPECT_TRUE(CloudApp::isInitialized());
  const jw::cloud::Settings settings = CloudDatabase::instance().settings();
  EXPECT_TRUE(settings.persistenceEnabled);
  // The start configures the database with persistence and an unlimited cache before the root
  // shows.
  EXPECT_EQ(settings.cacheSizeBytes, jw::cloud::kCacheSizeUnlimited);
  ASSERT_TRUE(userAtRoot_);
  EXPECT_EQ(userAtRoot_->email, kEmail);
  EXPECT_EQ(remembered(), (Credentials{kEmail, kPassword}));
}

TEST_F(StartUpTest, WithoutRememberedCredentialsShowsTheRootSignedOut) {
  // Any sign-in attempt would be held and counted, so a count of 0 proves none was tried.
  backend().holdSignIns();
  start();
  ASSERT_TRUE(runUntil([&] { return finished(); }));
  EXPECT_EQ(log_, (std::vector<std::string>{"toolkit", "root"}));
  EXPECT_EQ(backend().heldSignIns(), 0u);
  EXPECT_FALSE(userAtRoot_);
}

TEST_F(StartUpTest, ACurrentUserIsKeptAndNoSignInIsTried) {
  cloud_.signIn(kEmail, kPassword);
  // The stored password differs from the real one. If start tried it, the sign-in would be held,
  // and the check below shows the stored value is left untouched.
  remember("an older password");
  backend().holdSignIns();
  start();
  ASSERT_TRUE(runUntil([&] { return finished(); }));
  EXPECT_EQ(backend().heldSignIns(), 0u);
  ASSERT_TRUE(userAtRoot_);
  EXPECT_EQ(remembered(), (Credentials{kEmail, "an older password"}));
}

TEST_F(StartUpTest, OfflineKeepsTheCredentials) {
  remember();
  // With the backend unreachable, the root still shows, signed out, and the credentials are not
  // forgotten.
  cloud_.setBackendReachable(false);
  start();
  ASSERT_TRUE(runUntil([&] { return finished(); }));
  EXPECT_EQ(log_.back(), "root");
  EXPECT_FALSE(userAtRoot_);
  EXPECT_TRUE(remembered());
}

// The answer to the automatic sign-in, in time or after the 5-second limit.
TEST_F(StartUpTest, TheSignInsAnswerDecidesWhatIsForgotten) {
  // refusal empty means the held sign-in succeeds. late means it is answered only after the
  // 5-second limit. signedIn and forgotten are the expected outcomes.
  struct Case {
    std::optional<std::string> refusal;
    bool late;
    bool signedIn;
    bool forgotten;
  };
  // Refusals about the credentials themselves forget them; too-many-requests and internal keep
  // them. A late wrong-password also keeps them, because the root was shown without waiting for
  // that answer.
  const Case cases[] = {
      {std::nullopt, false, true, false},         {"wrong-password", false, false, true},
      {"invalid-credential", false, false, true}, {"user-not-found", false, false, true},
      {"invalid-email", false, false, true},      {"user-disabled", false, false, true},
      {"too-many-requests", false, false, false}, {"internal", false, false, false},
      {std::nullopt, true, true, false},          {"wrong-password", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal.value_or("success") + (c.late ? " late" : ""));
    // The cases share one fixture, so the log, the recorded user and any session from the previous
    // case are cleared first.
    log_.clear();
    userAtRoot_.reset();
    if (Auth::instance().currentUser()) {
      cloud_.signOut();
    }
    remember();
    backend().holdSignIns();
    start();
    // Waits until the automatic sign-in is held, so its answer is given only when this case
    // decides.
    ASSERT_TRUE(runUntil([&] { return backend().heldSignIns() == 1; }));
    if (c.late) {
      // Six virtual seconds pass the limit. The root must already show at exactly 5s, with no
      // user.
      loop_.advance(6s);
      ASSERT_TRUE(finished());
      EXPECT_EQ(rootShownAfter_, 5s);
      EXPECT_FALSE(userAtRoot_);
    }
    backend().answerHeldSignIns(c.refusal);
    if (c.late) {
      if (c.signedIn) {
        ASSERT_TRUE(runUntil([] { return Auth::instance().currentUser().has_value(); }));
      } else {
        // A second refused sign-in comes back after the late one.
        auto barrier = Auth::instance().signInWithEmailAndPassword(kEmail, "wrong");
        // Waiting for this refusal makes sure the late answer has been handled before the checks
        // below.
        EXPECT_THROW(cloud_.wait(std::move(barrier)), jw::cloud::AuthException);
      }
    } else {
      ASSERT_TRUE(runUntil([&] { return finished(); }));
      EXPECT_EQ(userAtRoot_.has_value(), c.signedIn);
    }
    EXPECT_EQ(log_.back(), "root");
    EXPECT_EQ(Auth::instance().currentUser().has_value(), c.signedIn);
    EXPECT_EQ(remembered().has_value(), !c.forgotten);
  }
}

TEST_F(StartUpTest, AFailedStartReachesTheUncaughtHandlerAndShowsItsText) {
  std::vector<std::string> uncaught;
  loop_.setUncaughtErrorHandler(
      [&](std::exception_ptr error) { uncaught.push_back(jw::async::errorText(error)); });
  CloudApp::reset();  // no channel to the native side: the cloud initialisation fails
  // Called directly rather than through start(), so no messenger is set and the cloud
  // initialisation fails.
  auto started = startUp(StartSteps{
      .initializeToolkit = [this] { log_.push_back("toolkit"); },
      .showRoot = [this] { log_.push_back("root"); },
      .showFailure = [this](const std::string& text) { log_.push_back("failure: " + text); },
  });
  loop_.runUntilIdle();
  const std::string text = "[cloud/failed-precondition] No channel to the native side";
  EXPECT_EQ(uncaught, std::vector<std::string>{text});
  EXPECT_EQ(log_, (std::vector<std::string>{"toolkit", "failure: " + text}));
  // The start's future completes even though initialisation failed.
  ASSERT_TRUE(started.isDone());
  EXPECT_FALSE(started.hasError());  // reported once, not a second time as the start's own
}

}  // namespace
}  // namespace jotwell
