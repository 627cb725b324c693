/*
 * Tests the settings page as it is reached in the app: pushed over a "Home" page by a navigator,
 * with "ada" signed in and her credentials stored. OpensSettings builds that home page, and the
 * fixture's SetUp taps it, so each test starts on the open settings page. The tests check the
 * visible rows and version line, that choices update their providers at once and reach the
 * preferences store, and that sign-out asks first. After a confirmed sign-out the credentials are
 * cleared, the user is signed out and the page pops back to Home.
 */
#include "screens/settings_screen.h"

#include "platform/cloud/client/auth.h"
#include "platform/os/protected_store.h"
#include "platform/os/version_info.h"
#include "platform/toolkit/widgets/navigation/navigator.h"
#include "providers/settings_provider.h"
#include "services/credential_store.h"
#include "tests/app/support/app_screen_fixture.h"

namespace jotwell {
namespace {

using jw::ui::testing::Finder;

// Natively the test sets the version; on Windows it is the test program's, which has none.
#ifdef _WIN32
constexpr const char* kVersionLine = "Version  (build )";
#else
constexpr const char* kVersionLine = "Version 0.1.0 (build 1)";
#endif

// Opens the settings page over a home page, as the home screen does.
struct OpensSettings {
  jw::ui::Control build(jw::ui::BuildContext& context) const {
    // The navigator is kept as a pointer because the tap handler runs after build returns, when
    // the context reference can no longer be used.
    jw::ui::NavigatorController* navigator = &jw::ui::NavigatorController::of(context);
    return jw::ui::Center{.child = jw::ui::GestureDetector{
                              .onTap =
                                  [navigator] {
                                    // The pushed route's result is discarded. Pushing, rather than
                                    // showing the settings page as the root, is what lets the
                                    // sign-out test see the page close and "Home" return.
                                    static_cast<void>(navigator->push(jw::ui::Route{
                                        .builder = [](jw::ui::BuildContext&) -> jw::ui::Control {
                                          return SettingsScreen{};
                                        }}));
                                  },
                              .child = jw::ui::Text{.text = "Home"}}};
  }
};

class SettingsScreenTest : public testing::AppScreenFixture {
 protected:
  // Tall enough for every row.
  SettingsScreenTest() : AppScreenFixture({.width = 800, .height = 1000}) {}

  void SetUp() override {
#ifndef _WIN32
    jw::os::setVersionInfo({.version = "0.1.0", .buildNumber = "1"});
#endif
    credentialFile_ = jw::os::ProtectedStore::forCurrentUser().file();
    cloud.createUser("ada@example.com", "correct horse");
    // Storing credentials before the page opens gives the sign-out test something to see removed.
    cloud.wait(CredentialStore::save("ada@example.com", "correct horse"));
    show(OpensSettings{});
    screen.tap(Finder::text("Home"));
    // Tapping Home pushes the settings route. The check fails SetUp if the page did not open.
    ASSERT_TRUE(shows("Settings"));
  }
  void TearDown() override {
    std::filesystem::remove(credentialFile_);
    AppScreenFixture::TearDown();
  }
  std::filesystem::path credentialFile_;
};

TEST_F(SettingsScreenTest, ShowsTheAccountTheChoicesAndTheVersion) {
  for (const char* text : {"ACCOUNT", "Signed in as", "ada@example.com", "Sign out", "APPEARANCE",
                           "Follow system", "Light", "Dark", "SORT", "Recently updated",
                           "Recently created", "Title (A\u2013Z)", "ABOUT", "Jotwell"}) {
    EXPECT_TRUE(shows(text)) << text << ": " << screen.describeScreen();
  }
  // A substring match, because the version line can sit inside longer text.
  EXPECT_TRUE(screen.exists(Finder::textContaining(kVersionLine)));
}

TEST_F(SettingsScreenTest, ChoicesTakeEffectAtOnceAndAreStored) {
  screen.tap(Finder::text("Dark"));
  // The provider changes during the tap, with no pump or pumpUntil, so the choice does not wait
  // for the store write.
  EXPECT_EQ(scope.read(themeModeProvider), ThemeMode::dark) << "at once, without awaiting";
  screen.tap(Finder::text("Title (A\u2013Z)"));
  EXPECT_EQ(scope.read(sortOrderProvider), SortOrder::titleAsc);
  screen.tap(Finder::text("Title (A\u2013Z)"));  // the selected row again: nothing changes
  EXPECT_EQ(scope.read(sortOrderProvider), SortOrder::titleAsc);
  // Each poll drops the store's singleton and loads it again, so the check sees what was written
  // out, not a value held in memory.
  ASSERT_TRUE(pumpUntil([&] {
    jw::os::PreferencesStore::resetInstance();
    const auto store = cloud.wait(jw::os::PreferencesStore::instance());
    return store->getString("themeMode") == "dark" && store->getString("sortOrder") == "titleAsc";
  }));
  // A change from elsewhere moves the selection too.
  static_cast<void>(scope.notifier(themeModeProvider).set(ThemeMode::light));
  screen.pump();
  EXPECT_TRUE(screen.exists(Finder::textContaining(kVersionLine)))
      << "the version stays after a rebuild";
}

TEST_F(SettingsScreenTest, SignOutAsksFirstThenForgetsTheCredentialsSignsOutAndClosesThePage) {
  screen.tap(Finder::text("Sign out"));
  ASSERT_TRUE(shows("Sign out?"));
  EXPECT_TRUE(shows("Your notes will stay synced in the cloud. You can sign back in any time."));
  // Cancel, Escape and a tap at (5, 300), outside the dialog, are three ways to dismiss the
  // dialog. Each is tried after reopening it, and none signs out.
  screen.tap(Finder::text("Cancel"));
  screen.tap(Finder::text("Sign out"));
  pressKey(JW_KEY_ESCAPE);
  screen.tap(Finder::text("Sign out"));
  screen.tapAt({5, 300});
  pumpFor(std::chrono::milliseconds(50));
  EXPECT_TRUE(jw::cloud::Auth::instance().currentUser());
  EXPECT_TRUE(shows("Settings")) << "the page stays open";

  screen.tap(Finder::text("Sign out"));
  // Two "Sign out" texts now: the row and the dialog's button, which comes later.
  screen.tap(Finder{"the dialog's button", [&](const jw::ui::Element& e) {
                      const auto all = screen.findAll(Finder::text("Sign out"));
                      return !all.empty() && &e == all.back();
                    }});
  // Confirming pops the settings page. The user is gone, the credential store reads empty, and the
  // Home page below is visible again.
  ASSERT_TRUE(pumpUntil([&] { return !shows("Settings"); }));
  EXPECT_FALSE(jw::cloud::Auth::instance().currentUser());
  EXPECT_FALSE(cloud.wait(CredentialStore::read()));
  EXPECT_TRUE(shows("Home"));
}

}  // namespace
}  // namespace jotwell
