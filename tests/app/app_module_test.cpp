// The application module as the engine starts it: its entry on the headless engine, with the
// cloud plugins on the engine's native side of the channels.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/async/errors.h"
#include "platform/cloud/backend/embedded_backend.h"
#include "platform/cloud/client/auth.h"
#include "platform/cloud/client/cloud_app.h"
#include "platform/cloud/plugins/auth_plugin.h"
#include "platform/cloud/plugins/core_plugin.h"
#include "platform/cloud/plugins/database_plugin.h"
#include "platform/cloud/sdk/sdk.h"
#include "platform/engine/abi/jw_engine_abi.h"
#include "platform/engine/headless/headless_engine.h"
#include "platform/os/preferences_store.h"
#include "screens/home_screen.h"
#include "screens/login_screen.h"
#include "tests/platform/os/support/protector_fixture.h"
#include "tests/support/screen_tester.h"

extern "C" JwResult jw_app_main(const JwEngineApi* engine, JwAppCallbacks* callbacks);

namespace jotwell {
namespace {

using jw::ui::testing::Finder;
using jw::ui::testing::ScreenTester;

// The native side of a host: the SDK over an embedded backend in a folder of its own, and the
// three plugins answering on the engine's native side. Made before the engine's loop first runs,
// so that the start's first message finds them; taken down after the application stopped.
class NativeCloud {
 public:
  NativeCloud(jw::engine::HeadlessEngine& engine, const std::filesystem::path& folder)
      : loop_(engine.runLoop()) {
    jw::channels::Messenger& native = engine.nativeMessenger();
    jw::cloud::backend::EmbeddedBackendOptions options;
    options.folder = folder / "backend";
    options.pbkdf2Iterations = 1000;
    backend_ = std::make_shared<jw::cloud::backend::EmbeddedBackend>(std::move(options));
    sdk_ = std::make_unique<jw::cloud::sdk::Sdk>(backend_, folder / "cache");
    core_ = jw::cloud::plugins::registerCorePlugin(native);
    auth_ = jw::cloud::plugins::registerAuthPlugin(native, sdk_->auth());
    database_ = jw::cloud::plugins::registerDatabasePlugin(native, sdk_->database());
  }

  ~NativeCloud() {
    loop_.runUntilIdle();
    database_.reset();
    auth_.reset();
    core_.reset();
    loop_.runUntilIdle();
    sdk_.reset();
    backend_.reset();
    loop_.runUntilIdle();
  }

 private:
  jw::async::RunLoop& loop_;
  std::shared_ptr<jw::cloud::backend::EmbeddedBackend> backend_;
  std::unique_ptr<jw::cloud::sdk::Sdk> sdk_;
  std::unique_ptr<jw::cloud::plugins::CorePlugin> core_;
  std::unique_ptr<jw::cloud::plugins::AuthPlugin> auth_;
  std::unique_ptr<jw::cloud::plugins::DatabasePlugin> database_;
};

// Runs `step` until `done` holds: the SDK's threads answer in real time. False after 20 s.
bool waitFor(const std::function<void()>& step, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    step();
    if (done()) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// A fresh profile: preferences and remembered credentials in a folder of the test's own.
class AppModuleTest : public ::testing::Test {
 protected:
  AppModuleTest() {
#ifndef _WIN32
    setenv("XDG_CONFIG_HOME", profile.path().c_str(), 1);
#endif
    jw::os::PreferencesStore::resetInstance();
  }

  jw::os::testing::TemporaryFolder profile;
};

class AppEntryTest : public AppModuleTest {
 protected:
  ~AppEntryTest() override {
    screen.engine().stopApp();
    native.reset();
  }
  bool waitFor(const std::function<bool()>& done) {
    return jotwell::waitFor([&] { screen.pump(); }, done);
  }

  ScreenTester screen{{.width = 1280, .height = 720, .entry = &jw_app_main}};
  std::unique_ptr<NativeCloud> native;
};

TEST_F(AppEntryTest, StartsOnTheLoginPageReachesHomeAfterSignInAndStopsCleanly) {
  native = std::make_unique<NativeCloud>(screen.engine(), profile.path());
  ASSERT_TRUE(waitFor([&] { return screen.exists(Finder::type<LoginScreen>()); }));
  EXPECT_TRUE(screen.exists(Finder::text("Sign in")));
  EXPECT_TRUE(jw::cloud::CloudApp::isInitialized());

  auto created = jw::cloud::Auth::instance().createUserWithEmailAndPassword("ada@example.com",
                                                                            "correct horse");
  ASSERT_TRUE(waitFor([&] { return screen.exists(Finder::type<HomeScreen>()); }));
  EXPECT_TRUE(created.isDone());

  screen.engine().requestClose();
  screen.settle();
  EXPECT_TRUE(screen.engine().windowClosed());
  screen.engine().stopApp();
  EXPECT_FALSE(jw::cloud::CloudApp::isInitialized()) << "the run's cloud clients end with it";
}

TEST_F(AppEntryTest, AStartThatFailsIsReportedAndShowsItsFailureSoTheWindowAppears) {
  // No plugins on the native side: the cloud's initialisation is not answered. The screen
  // harness hands on what reaches the handler for uncaught errors.
  std::string reported;
  ASSERT_TRUE(jotwell::waitFor(
      [&] {
        try {
          screen.pump();
        } catch (...) {
          reported = jw::async::errorText(std::current_exception());
        }
      },
      [&] { return !reported.empty(); }));
  EXPECT_NE(reported.find("jotwell.cloud/core"), std::string::npos) << reported;
  screen.settle();
  EXPECT_TRUE(screen.exists(Finder::text(reported))) << screen.describeScreen();
  EXPECT_FALSE(screen.exists(Finder::type<LoginScreen>()));
  EXPECT_GT(screen.engine().framesDrawn(), 0);
}

#ifdef JW_APP_MODULE_PATH
// The module file itself, loaded as the host's engine loads it.
class AppModuleFileTest : public AppModuleTest {
 protected:
  static jw::engine::HeadlessOptions options() {
    jw::engine::HeadlessOptions options;
    options.dataFolder = JW_SCREEN_DATA_DIR;
    return options;
  }

  jw::engine::HeadlessEngine engine{options()};
};

TEST_F(AppModuleFileTest, TheModuleDrawsItsWindowAndClosesWhenAsked) {
  NativeCloud native(engine, profile.path());
  engine.runModule(JW_APP_MODULE_PATH);
  ASSERT_TRUE(waitFor(
      [&] {
        engine.runLoop().runUntilIdle();
        engine.pumpFrame();
      },
      [&] { return engine.framesDrawn() > 0; }));
  engine.requestClose();
  ASSERT_TRUE(
      waitFor([&] { engine.runLoop().runUntilIdle(); }, [&] { return engine.windowClosed(); }));
  engine.stopApp();
}

TEST_F(AppModuleFileTest, AFailedStartGoesToStandardErrorAndStillDrawsTheWindow) {
  ::testing::internal::CaptureStderr();
  engine.runModule(JW_APP_MODULE_PATH);
  const bool drawn = waitFor(
      [&] {
        engine.runLoop().runUntilIdle();
        engine.pumpFrame();
      },
      [&] { return engine.framesDrawn() > 0; });
  engine.stopApp();
  const std::string written = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(drawn);
  EXPECT_EQ(written.rfind("Uncaught error: ", 0), 0u) << written;
}
#endif

}  // namespace
}  // namespace jotwell
