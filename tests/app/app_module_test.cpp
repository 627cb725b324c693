// The application module as the engine starts it: its entry on the headless engine, with the
// cloud plugins on the engine's native side of the channels.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "jotwell_app.h"
#include "platform/async/errors.h"
#include "platform/cloud/client/auth.h"
#include "platform/cloud/client/cloud_app.h"
#include "platform/engine/abi/jw_engine_abi.h"
#include "platform/engine/headless/headless_engine.h"
#include "platform/os/preferences_store.h"
#include "platform/toolkit/widgets/app_binding.h"
#include "screens/home_screen.h"
#include "screens/login_screen.h"
#include "tests/platform/os/support/protector_fixture.h"
#include "tests/support/finder.h"
#include "tests/support/native_cloud.h"

extern "C" JwResult jw_app_main(const JwEngineApi* engine, JwAppCallbacks* callbacks);

namespace jotwell {
namespace {

using jw::cloud::testing::NativeCloud;
using jw::ui::testing::Finder;

// A fresh profile (preferences and remembered credentials in a folder of the test's own) and the
// headless engine, whose loop and frames the test runs while the SDK's threads answer in real
// time.
class AppModuleTest : public ::testing::Test {
 protected:
  AppModuleTest() {
#ifndef _WIN32
    setenv("XDG_CONFIG_HOME", profile.path().c_str(), 1);
#endif
    jw::os::PreferencesStore::resetInstance();
  }
  ~AppModuleTest() override {
    stopApp();
    native.reset();
  }

  // Stops the application. The stop cancels the open snapshot streams, and each cancellation is a
  // call whose answer can no longer arrive once the channels are gone; what waits for it is left
  // to the end of the process (known, small), so the leak check does not count it.
  void stopApp() {
#if defined(__SANITIZE_ADDRESS__)
    const __lsan::ScopedDisabler leftToTheProcessEnd;
#endif
    engine.stopApp();
  }

  void withNativeCloud() {
    native = std::make_unique<NativeCloud>(engine, profile.path());
  }
  // Runs the loop and the frames until `done` holds; false after 20 s.
  bool runUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      engine.runLoop().runUntilIdle();
      engine.pumpFrame();
      if (done()) {
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // Whether the application linked into this test shows what `finder` finds.
  static bool shows(const Finder& finder) {
    return jw::ui::testing::runningAppShows(finder);
  }
  static jw::engine::HeadlessOptions window() {
    jw::engine::HeadlessOptions options;
    options.dataFolder = JW_SCREEN_DATA_DIR;
    return options;
  }

  jw::os::testing::TemporaryFolder profile;
  jw::engine::HeadlessEngine engine{window()};
  std::unique_ptr<NativeCloud> native;
};

TEST_F(AppModuleTest, StartsOnTheLoginPageReachesHomeAfterSignInAndStopsCleanly) {
  engine.runApp(&jw_app_main);
  withNativeCloud();
  ASSERT_TRUE(runUntil([] { return shows(Finder::type<LoginScreen>()); }));
  EXPECT_TRUE(shows(Finder::text("Sign in")));
  EXPECT_TRUE(jw::cloud::CloudApp::isInitialized());

  auto created = jw::cloud::Auth::instance().createUserWithEmailAndPassword("ada@example.com",
                                                                            "correct horse");
  ASSERT_TRUE(runUntil([] { return shows(Finder::type<HomeScreen>()); }));
  EXPECT_TRUE(created.isDone());
  EXPECT_FALSE(shows(Finder::type<LoginScreen>()));

  engine.requestClose();
  ASSERT_TRUE(runUntil([&] { return engine.windowClosed(); }));
  stopApp();
  EXPECT_FALSE(jw::cloud::CloudApp::isInitialized()) << "the run's cloud clients end with it";
}

TEST_F(AppModuleTest, AStartThatFailsGoesToStandardErrorAndShowsItsFailureSoTheWindowAppears) {
  // No plugins on the native side: the cloud's initialisation is not answered.
  ::testing::internal::CaptureStderr();
  engine.runApp(&jw_app_main);
  const bool drawn = runUntil([&] { return engine.framesDrawn() > 0; });
  const std::string written = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(drawn);
  const std::string prefix = "Uncaught error: ";
  ASSERT_EQ(written.rfind(prefix, 0), 0u) << written;
  const std::string failure = written.substr(prefix.size(), written.find('\n') - prefix.size());
  EXPECT_NE(failure.find("jotwell.cloud/core"), std::string::npos) << failure;
  EXPECT_TRUE(shows(Finder::text(failure)));
  EXPECT_FALSE(shows(Finder::type<LoginScreen>()));
}

#ifdef JW_APP_MODULE_PATH
// The module file itself, loaded as the host's engine loads it: its own copy of everything, so
// only the window shows what it does.
TEST_F(AppModuleTest, TheModuleFileDrawsItsWindowInTheLightThemeAndClosesWhenAsked) {
  engine.runModule(JW_APP_MODULE_PATH);
  withNativeCloud();
  ASSERT_TRUE(runUntil([&] { return engine.framesDrawn() > 0; }));
  EXPECT_EQ(engine.frame().pixel(2, 2),
            jotwellTheme(jw::ui::Brightness::light).colors.surface.argb);
  engine.requestClose();
  ASSERT_TRUE(runUntil([&] { return engine.windowClosed(); }));
}
#endif

}  // namespace
}  // namespace jotwell
