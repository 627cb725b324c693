#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "models/note.h"
#include "platform/cloud/client/auth.h"
#include "platform/cloud/client/cloud_database.h"
#include "platform/os/preferences_store.h"
#include "platform/os/user_data_folder.h"
#include "platform/os/version_info.h"
#include "platform/state/root_scope.h"
#include "platform/toolkit/material/theme/app_frame.h"
#include "platform/toolkit/widgets/navigation/window_frame.h"
#include "platform/toolkit/widgets/widgets.h"
#include "providers/notes_provider.h"
#include "services/notes_service.h"
#include "tests/app/support/scoped_clock.h"
#include "tests/platform/os/support/protector_fixture.h"
#include "tests/support/cloud_harness.h"
#include "tests/support/screen_tester.h"

namespace jotwell::testing {

// A screen of the app on the screen harness, with the real providers over the in-process cloud
// stack and its own preferences file; `ScreenOptions` pick the window's size, ratio and
// brightness. The tree goes first, then the providers' scope, then the cloud stack, then the
// engine whose loop they all ran on.
class ScreenFixture : public ::testing::Test {
 protected:
  explicit ScreenFixture(jw::ui::testing::ScreenOptions options = {.width = 1280, .height = 720})
      : screen(options),
        cloud(screen.engine().runLoop()),
        scope(std::make_unique<jw::state::RootScope>()) {
#ifndef _WIN32
    // The settings page keeps the first version it reads for the whole run.
    jw::os::setVersionInfo({.version = "0.1.0", .buildNumber = "1"});
    setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1);
#endif
    jw::os::PreferencesStore::resetInstance();
  }
  ~ScreenFixture() override {
    screen.show(jw::ui::SizedBox{});
    scope.reset();
    std::error_code ignored;
    std::filesystem::remove(jw::os::userDataFolder() / "preferences.json", ignored);
  }

  // Shows `home` the way the app does: in the teal theme, in a window frame, below the scope.
  void show(jw::ui::Control home, jw::ui::ThemeMode mode = jw::ui::ThemeMode::light) {
    using namespace jw::ui;
    screen.show(stateRoot(
        *scope, AppFrame{.title = "Jotwell",
                         .lightTheme = Theme::fromSeed(Color{0xFF009688}, Brightness::light),
                         .darkTheme = Theme::fromSeed(Color{0xFF009688}, Brightness::dark),
                         .themeMode = mode,
                         .home = WindowFrame{.home = std::move(home)}}));
  }

  const NotesService& notes() {
    return *scope->read(notesServiceProvider);
  }
  // Writes `note` and runs until the notes list on screen could show it.
  void save(Note note) {
    const std::string id = note.id();
    cloud.wait(notes().upsertNote(std::move(note)));
    settleWhen([&] {
      const auto value = scope->read(notesStreamProvider);
      if (!value.hasData()) {
        return false;
      }
      for (const Note& n : **value.valueOrNull()) {
        if (n.id() == id) {
          return true;
        }
      }
      return false;
    });
  }
  // Runs the cloud stack and a frame at a time until `done` holds on screen.
  void pumpUntil(const std::function<bool()>& done) {
    ASSERT_TRUE(cloud.runUntil([&] {
      screen.pump();
      return done();
    }));
  }
  // Runs until the notes stream holds the signed-in user's notes.
  void waitForNotes() {
    settleWhen([&] { return scope->read(notesStreamProvider).hasData(); });
  }
  // Stores a note document that cannot be read, so the notes stream fails.
  void breakNotes() {
    const std::string uid = jw::cloud::Auth::instance().currentUser()->uid;
    cloud.wait(jw::cloud::CloudDatabase::instance()
                   .doc("users/" + uid + "/notes/broken")
                   .set(jw::cloud::Map{{"updatedAt", jw::cloud::Timestamp{1'800'000'000, 0}},
                                       {"pinned", "yes"}}));
    settleWhen([&] { return scope->read(notesStreamProvider).hasError(); });
  }
  // Runs the cloud stack until `done` holds, then the frames that follow; fails the test after
  // the harness's wait limit.
  void settleWhen(const std::function<bool()>& done) {
    ASSERT_TRUE(cloud.runUntil(done));
    screen.pump();
    screen.pump();
  }

  jw::os::testing::TemporaryFolder folder;
  // Notes are written at this time (7 March 2027, in the afternoon in most zones).
  ScopedClock clock{1'804'431'900'000'000};
  jw::ui::testing::ScreenTester screen;
  jw::cloud::testing::CloudHarness cloud;
  std::unique_ptr<jw::state::RootScope> scope;
};

}  // namespace jotwell::testing
