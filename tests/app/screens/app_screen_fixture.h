#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/async/errors.h"
#include "platform/os/preferences_store.h"
#include "platform/os/user_data_folder.h"
#include "platform/os/version_info.h"
#include "platform/state/root_scope.h"
#include "platform/toolkit/material/theme/app_frame.h"
#include "platform/toolkit/widgets/navigation/window_frame.h"
#include "platform/toolkit/widgets/providers/state_root.h"
#include "platform/toolkit/widgets/widgets.h"
#include "tests/platform/os/support/protector_fixture.h"
#include "tests/platform/toolkit/widgets/keyboard_input.h"
#include "tests/support/cloud_harness.h"
#include "tests/support/screen_tester.h"

namespace jotwell::testing {

using jw::ui::testing::Finder;

// A screen of the app on the headless engine with the real providers over the in-process cloud
// stack, in a window frame under the app's teal theme. Failures that reach the loop's handler
// for uncaught errors are collected in `uncaught` (a test that expects none checks it is empty
// at the end). The tree goes before the scope, the scope before the cloud stack.
class AppScreenTest : public ::testing::Test, protected jw::os::testing::ProtectorFixture {
 protected:
  explicit AppScreenTest(jw::ui::testing::ScreenOptions options = {}) : screen(options) {
#ifndef _WIN32
    // The settings page keeps the first version it reads for the whole run.
    jw::os::setVersionInfo({.version = "0.1.0", .buildNumber = "1"});
    setenv("XDG_CONFIG_HOME", folder_.path().c_str(), 1);
#endif
    jw::os::PreferencesStore::resetInstance();
  }
  ~AppScreenTest() override {
    screen.show(jw::ui::SizedBox{});
    std::error_code ignored;
    std::filesystem::remove(jw::os::userDataFolder() / "preferences.json", ignored);
  }
  void TearDown() override {
    collect();
    EXPECT_TRUE(uncaught.empty()) << uncaught.front();
  }

  // `page` as the navigator's home page, in light or dark.
  void show(jw::ui::Control page, jw::ui::ThemeMode mode = jw::ui::ThemeMode::light) {
    const jw::ui::Color teal{0xFF008080};
    screen.show(jw::ui::stateRoot(
        scope,
        jw::ui::AppFrame{.title = "Jotwell",
                         .lightTheme = jw::ui::Theme::fromSeed(teal, jw::ui::Brightness::light),
                         .darkTheme = jw::ui::Theme::fromSeed(teal, jw::ui::Brightness::dark),
                         .themeMode = mode,
                         .home = jw::ui::WindowFrame{.home = std::move(page)}}));
  }

  // Pumps frames (and the cloud's answers) until `done` holds; false after a while.
  bool pumpUntil(const std::function<bool()>& done,
                 std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    return cloud.runUntil(
        [&] {
          pumpCollecting();
          return done();
        },
        limit);
  }
  // A few frames for answers that are on their way.
  void pumpFor(std::chrono::milliseconds realTime) {
    const auto until = std::chrono::steady_clock::now() + realTime;
    cloud.runUntil([&] {
      pumpCollecting();
      return std::chrono::steady_clock::now() >= until;
    });
  }
  bool shows(const std::string& text) const {
    return screen.exists(Finder::text(text));
  }

  void typeInto(const Finder& field, const std::string& text) {
    screen.tap(field);
    jw::ui::testing::type(screen, text);
  }
  void pressKey(std::uint32_t key) {
    jw::ui::testing::press(screen, key);
  }

  jw::os::testing::TemporaryFolder folder_;
  jw::ui::testing::ScreenTester screen;
  jw::cloud::testing::CloudHarness cloud{screen.engine().runLoop()};
  jw::state::RootScope scope;
  std::vector<std::string> uncaught;

 private:
  void pumpCollecting() {
    try {
      screen.pump();
    } catch (...) {
      uncaught.push_back(jw::async::errorText(std::current_exception()));
    }
  }
  void collect() {
    for (const std::exception_ptr& error : screen.takeErrors()) {
      uncaught.push_back(jw::async::errorText(error));
    }
  }
};

}  // namespace jotwell::testing
