// Pictures of the screens for the eye, written only when JW_SCREEN_PICTURES names a folder:
// each screen in light and dark at ratio 1.0 and 1.5.
#include <cstdlib>

#include "platform/os/version_info.h"
#include "platform/toolkit/material/fields/edit_field.h"
#include "providers/notes_provider.h"
#include "providers/quick_list_provider.h"
#include "screens/folders_screen.h"
#include "screens/login_screen.h"
#include "screens/quick_list_screen.h"
#include "screens/settings_screen.h"
#include "tests/app/support/app_screen_fixture.h"
#include "tests/app/support/screen_looks.h"

namespace jotwell {
namespace {

using jw::ui::testing::Finder;

class ScreenPictures : public testing::AppScreenFixture,
                       public ::testing::WithParamInterface<testing::Look> {
 protected:
  // Each look supplies its pixel ratio and brightness to a 420 by 760 surface, so one test body
  // renders once per look.
  ScreenPictures()
      : AppScreenFixture({.width = 420,
                          .height = 760,
                          .devicePixelRatio = GetParam().ratio,
                          .brightness = GetParam().brightness()}) {}
  void SetUp() override {
    // Without the folder the whole suite is skipped rather than failed, so ordinary runs write no
    // files.
    if (!testing::pictureFolder()) {
      GTEST_SKIP() << "set JW_SCREEN_PICTURES to a folder to write the pictures";
    }
#ifndef _WIN32
    // Fixing the version gives any screen that shows it the same text in every picture. On Windows
    // the version comes from the test program.
    jw::os::setVersionInfo({.version = "0.1.0", .buildNumber = "1"});
#endif
  }
  void picture(jw::ui::Control page, const std::string& name,
               const std::function<void()>& act = {}) {
    // A tree of its own for each picture: shown in place, a page would keep the dialog that the
    // picture before left open.
    screen.show(jw::ui::SizedBox{});
    show(std::move(page), GetParam().mode());
    // The page gets 300 ms of pumped frames before the action and again after it, so the picture
    // shows the screen after those frames rather than its first frame.
    pumpFor(std::chrono::milliseconds(300));
    if (act) {
      act();
      pumpFor(std::chrono::milliseconds(300));
    }
    // The file name comes from the look and the picture name, so the pictures of different looks
    // do not overwrite each other.
    EXPECT_TRUE(screen.writePng(GetParam().file(*testing::pictureFolder(), name)));
  }
};

TEST_P(ScreenPictures, Write) {
  // Both login pictures come before createUser, while the fixture has made no user yet.
  picture(LoginScreen{}, "login");
  // A create-account attempt with an incomplete address is submitted so the picture shows the
  // screen's error state.
  picture(LoginScreen{}, "login-error", [&] {
    screen.tap(Finder::text("No account? Create one"));
    screen.tap(Finder::text("Email"));
    jw::ui::testing::type(screen, "ada@example");
    screen.tap(Finder::text("Create account"));
  });
  cloud.createUser();
  picture(QuickListScreen{.kind = QuickListKind::grocery}, "quick-list-empty");
  const auto todo = scope.read(quickListServiceProvider(QuickListKind::todo));
  for (const char* item : {"Call the plumber", "Renew the passport", "Water the plants"}) {
    cloud.wait(todo->add(item));
  }
  picture(QuickListScreen{.kind = QuickListKind::todo}, "quick-list", [&] {
    // x = 28 is the row's checkbox, so "Renew the passport" is ticked before the field gets a new
    // entry.
    screen.tapAt({28, screen.centreOf(Finder::text("Renew the passport")).y});
    typeInto(Finder::type<jw::ui::EditField>(), "Buy stamps");
  });
  const auto notes = scope.read(notesServiceProvider);
  cloud.wait(notes->createFolder("Work"));
  cloud.wait(notes->createFolder("Home"));
  picture(FoldersScreen{}, "folders");
  picture(FoldersScreen{}, "folders-delete", [&] {
    // Index 0 is the first delete icon. The check confirms the dialog it opened names "Home", the
    // folder the picture shows being deleted.
    screen.tap(testing::nthOf(screen, Finder::icon(jw::ui::icons::delete_outline), 0));
    EXPECT_TRUE(shows("Delete \"Home\"?"));
  });
  picture(FoldersScreen{}, "folders-new", [&] {
    screen.tap(Finder::icon(jw::ui::icons::add));
    jw::ui::testing::type(screen, "Recipes");
    EXPECT_TRUE(shows("New folder"));
  });
  // Checks that the new-folder dialog left open by the picture before does not carry over into the
  // settings picture.
  picture(SettingsScreen{}, "settings", [&] { EXPECT_FALSE(shows("New folder")); });
}

// Runs Write once for each look that everyLook returns.
INSTANTIATE_TEST_SUITE_P(Looks, ScreenPictures, testing::everyLook());

}  // namespace
}  // namespace jotwell
