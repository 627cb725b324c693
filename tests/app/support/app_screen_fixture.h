#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "models/note.h"
#include "platform/async/errors.h"
#include "platform/state/root_scope.h"
#include "platform/toolkit/material/theme/app_frame.h"
#include "platform/toolkit/widgets/editing/text_field.h"
#include "platform/toolkit/widgets/navigation/navigator.h"
#include "platform/toolkit/widgets/navigation/window_frame.h"
#include "platform/toolkit/widgets/widgets.h"
#include "providers/notes_provider.h"
#include "tests/support/cloud_harness.h"
#include "tests/support/screen_tester.h"

namespace jotwell::testing {

// The text field that holds `text` (a field's text is not among the texts shown).
inline jw::ui::testing::Finder fieldHolding(const std::string& text) {
  return {"the field holding \"" + text + "\"", [text](const jw::ui::Element& e) {
            if (!e.control().is<jw::ui::TextField>()) {
              return false;
            }
            const jw::ui::TextField& field = e.control().as<jw::ui::TextField>();
            return field.controller != nullptr && field.controller->text() == text;
          }};
}

// The element matched by `finder` at `index` among all that `tester` shows, in tree order.
inline jw::ui::testing::Finder nthOf(const jw::ui::testing::ScreenTester& tester,
                                     const jw::ui::testing::Finder& finder, std::size_t index) {
  const jw::ui::Element* target = tester.findAll(finder).at(index);
  return {finder.description + " #" + std::to_string(index),
          [target](const jw::ui::Element& e) { return &e == target; }};
}

// The home page of a test: remembers its place, so that the test can push pages over it.
struct TestHome {
  jw::ui::BuildContext** place;
  jw::ui::Control build(jw::ui::BuildContext& context) const {
    *place = &context;
    return jw::ui::SizedBox{};
  }
};

// A screen test over the whole app: the screen harness on the headless engine, the in-process
// cloud stack on its loop with a signed-in user, a state scope of its own, the application frame
// (light or dark) and a window frame whose home page pushes the pages under test.
class AppScreenFixture : public ::testing::Test {
 protected:
  explicit AppScreenFixture(jw::ui::testing::ScreenOptions options = {}) : tester(options) {}

  void SetUp() override {
    cloud.createUser();
    showFrame();
  }
  void TearDown() override {
    tester.show(jw::ui::SizedBox{});
    for (const std::exception_ptr& error : tester.takeErrors()) {
      ADD_FAILURE() << jw::async::errorText(error);
    }
  }

  void showFrame(jw::ui::ThemeMode mode = jw::ui::ThemeMode::light) {
    tester.show(jw::ui::stateRoot(
        scope, jw::ui::AppFrame{.title = "Jotwell",
                                .themeMode = mode,
                                .home = jw::ui::WindowFrame{.home = TestHome{&home_}}}));
  }

  jw::ui::NavigatorController& navigator() { return jw::ui::NavigatorController::of(*home_); }
  // Pushes the page that `build` makes and pumps until it shows.
  void push(std::function<jw::ui::Control()> build) {
    (void)navigator().push(jw::ui::Route{
        .builder = [build = std::move(build)](jw::ui::BuildContext&) { return build(); }});
    tester.settle();
  }
  std::size_t pagesShown() { return navigator().depth(); }

  // Runs the cloud and the frames until `done` holds; false after the harness's limit.
  bool runUntil(const std::function<bool()>& done) {
    return cloud.runUntil([&] {
      tester.pump();
      return done();
    });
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

  jw::ui::testing::ScreenTester tester;
  jw::cloud::testing::CloudHarness cloud{tester.engine().runLoop()};
  jw::state::RootScope scope;

 private:
  jw::ui::BuildContext* home_ = nullptr;
};

}  // namespace jotwell::testing
