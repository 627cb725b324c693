#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "models/note.h"
#include "platform/async/errors.h"
#include "platform/cloud/client/auth.h"
#include "platform/cloud/client/cloud_database.h"
#include "platform/os/preferences_store.h"
#include "platform/os/user_data_folder.h"
#include "platform/os/version_info.h"
#include "platform/state/root_scope.h"
#include "platform/toolkit/material/theme/app_frame.h"
#include "platform/toolkit/widgets/editing/text_field.h"
#include "platform/toolkit/widgets/navigation/navigator.h"
#include "platform/toolkit/widgets/navigation/window_frame.h"
#include "platform/toolkit/widgets/providers/state_root.h"
#include "platform/toolkit/widgets/widgets.h"
#include "providers/notes_provider.h"
#include "services/notes_service.h"
#include "tests/platform/os/support/protector_fixture.h"
#include "tests/platform/toolkit/widgets/keyboard_input.h"
#include "tests/support/cloud_harness.h"
#include "tests/support/screen_tester.h"

namespace jotwell::testing {

using jw::ui::testing::Finder;

// The text field that holds `text` (a field's text is not among the texts shown).
inline Finder fieldHolding(const std::string& text) {
  return {"the field holding \"" + text + "\"", [text](const jw::ui::Element& e) {
            if (!e.control().is<jw::ui::TextField>()) {
              return false;
            }
            const jw::ui::TextField& field = e.control().as<jw::ui::TextField>();
            return field.controller != nullptr && field.controller->text() == text;
          }};
}

// The element matched by `finder` at `index` among all that `tester` shows, in tree order.
inline Finder nthOf(const jw::ui::testing::ScreenTester& tester, const Finder& finder,
                    std::size_t index) {
  const jw::ui::Element* target = tester.findAll(finder).at(index);
  return {finder.description + " #" + std::to_string(index),
          [target](const jw::ui::Element& e) { return &e == target; }};
}

// A screen test over the whole app: the screen harness on the headless engine, the in-process
// cloud stack on its loop, a state scope of its own and its own preferences file, the app's teal
// themes and a window frame. Failures that reach the loop's handler for uncaught errors are
// collected in `uncaught`; a test that expects some takes them out, and any left fail it. The
// tree goes first, then the scope, then the cloud stack, then the engine they all ran on.
class AppScreenFixture : public ::testing::Test, protected jw::os::testing::ProtectorFixture {
 protected:
  explicit AppScreenFixture(jw::ui::testing::ScreenOptions options = {}) : screen(options) {
#ifndef _WIN32
    // The settings page keeps the first version it reads for the whole run.
    jw::os::setVersionInfo({.version = "0.1.0", .buildNumber = "1"});
    setenv("XDG_CONFIG_HOME", preferences_.path().c_str(), 1);
#endif
    jw::os::PreferencesStore::resetInstance();
  }
  ~AppScreenFixture() override {
    screen.show(jw::ui::SizedBox{});
    std::error_code ignored;
    std::filesystem::remove(jw::os::userDataFolder() / "preferences.json", ignored);
  }
  void TearDown() override {
    collect();
    EXPECT_TRUE(uncaught.empty()) << uncaught.front();
  }

  // `home` as the navigator's home page, in light or dark.
  void show(jw::ui::Control home, jw::ui::ThemeMode mode = jw::ui::ThemeMode::light) {
    const jw::ui::Color teal{0xFF009688};
    screen.show(jw::ui::stateRoot(
        scope,
        jw::ui::AppFrame{.title = "Jotwell",
                         .lightTheme = jw::ui::Theme::fromSeed(teal, jw::ui::Brightness::light),
                         .darkTheme = jw::ui::Theme::fromSeed(teal, jw::ui::Brightness::dark),
                         .themeMode = mode,
                         .home = jw::ui::WindowFrame{.home = std::move(home)}}));
  }
  // An empty home page for `push` to put the pages under test on.
  void showPages(jw::ui::ThemeMode mode = jw::ui::ThemeMode::light) {
    show(PagesHome{&home_}, mode);
  }
  jw::ui::NavigatorController& navigator() {
    return jw::ui::NavigatorController::of(*home_);
  }
  // Pushes the page that `build` makes over the home page of showPages and pumps until it shows.
  void push(std::function<jw::ui::Control()> build) {
    (void)navigator().push(jw::ui::Route{
        .builder = [build = std::move(build)](jw::ui::BuildContext&) { return build(); }});
    screen.settle();
  }
  std::size_t pagesShown() {
    return navigator().depth();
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
  // Runs the cloud stack until `done` holds, then the frames that follow; fails the test after
  // the harness's wait limit.
  void settleWhen(const std::function<bool()>& done) {
    ASSERT_TRUE(cloud.runUntil(done));
    pumpCollecting();
    pumpCollecting();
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

  const NotesService& notes() {
    return *scope.read(notesServiceProvider);
  }
  // Writes `note` and runs until the notes list on screen could show it.
  void save(Note note) {
    const std::string id = note.id();
    cloud.wait(notes().upsertNote(std::move(note)));
    settleWhen([&] { return stored(id).has_value(); });
  }
  // Runs until the notes stream holds the signed-in user's notes.
  void waitForNotes() {
    settleWhen([&] { return scope.read(notesStreamProvider).hasData(); });
  }
  // Stores a note document that cannot be read, so the notes stream fails.
  void breakNotes() {
    const std::string uid = jw::cloud::Auth::instance().currentUser()->uid;
    cloud.wait(jw::cloud::CloudDatabase::instance()
                   .doc("users/" + uid + "/notes/broken")
                   .set(jw::cloud::Map{{"updatedAt", jw::cloud::Timestamp{1'800'000'000, 0}},
                                       {"pinned", "yes"}}));
    settleWhen([&] { return scope.read(notesStreamProvider).hasError(); });
  }
  // The user's notes as the local cache holds them now.
  std::vector<Note> storedNotes() {
    const auto value = scope.read(notesStreamProvider);
    return value.valueOrNull() != nullptr ? **value.valueOrNull() : std::vector<Note>{};
  }
  std::optional<Note> stored(const std::string& id) {
    for (const Note& note : storedNotes()) {
      if (note.id() == id) {
        return note;
      }
    }
    return std::nullopt;
  }
  // The accepted writes to notes so far.
  std::size_t noteWrites() {
    std::size_t writes = 0;
    for (const auto& commit : cloud.commits()) {
      for (const auto& write : commit) {
        writes += write.path.find("/notes/") != std::string::npos ? 1 : 0;
      }
    }
    return writes;
  }

 private:
  // Declared first, so that it goes last.
  jw::os::testing::TemporaryFolder preferences_;

 protected:
  jw::ui::testing::ScreenTester screen;
  jw::cloud::testing::CloudHarness cloud{screen.engine().runLoop()};
  jw::state::RootScope scope;
  std::vector<std::string> uncaught;

 private:
  // Remembers its place, so that the test can push pages over it.
  struct PagesHome {
    jw::ui::BuildContext** place;
    jw::ui::Control build(jw::ui::BuildContext& context) const {
      *place = &context;
      return jw::ui::SizedBox{};
    }
  };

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

  jw::ui::BuildContext* home_ = nullptr;
};

}  // namespace jotwell::testing
