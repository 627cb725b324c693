/*
 * Drives the root JotwellApp through the screen fixture, with the real providers and an in-process
 * cloud. The tests check the gate that swaps between the login and home screens as the sign-in
 * state changes. They check the progress shown before that state is known and the error shown in
 * its place. They check that the theme mode applies at once. Each test changes state through the
 * cloud or the settings provider and then pumps or settles before looking, because changes reach
 * the tree only on later frames.
 */
#include "jotwell_app.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

#include "platform/async/errors.h"
#include "platform/cloud/client/client_state.h"
#include "platform/toolkit/material/progress/circular_progress.h"
#include "platform/toolkit/material/scaffold/floating_button.h"
#include "platform/toolkit/widgets/app_binding.h"
#include "platform/toolkit/widgets/navigation/navigator.h"
#include "platform/toolkit/widgets/providers/state_root.h"
#include "providers/settings_provider.h"
#include "screens/home_screen.h"
#include "screens/login_screen.h"
#include "tests/app/support/app_screen_fixture.h"
#include "tests/platform/toolkit/widgets/keyboard_input.h"

namespace jotwell {
namespace {

using jw::ui::testing::Finder;

// The root object over the real providers and the in-process cloud, starting signed out.
class JotwellAppTest : public testing::AppScreenFixture {
 protected:
  void showApp() {
    screen.show(jw::ui::stateRoot(scope, JotwellApp{}));
    // The app starts signed out, so the login screen shows that the first sign-in event has
    // arrived.
    ASSERT_TRUE(pumpUntil([&] { return screen.exists(Finder::type<LoginScreen>()); }));
  }
  void openTab(const std::string& label) {
    screen.tap(Finder::text(label));
    screen.pump();
  }
  // Only the notes tab has floating buttons.
  bool notesTabShown() { return screen.exists(Finder::type<jw::ui::FloatingButton>()); }
  // How many pages the navigator holds over the gate's page, which is a `Page`.
  template <class Page>
  std::size_t pagesOver() {
    // The navigator found from the gate's page reports its depth, so 0 means the page replaced the
    // previous one in place.
    return jw::ui::NavigatorController::of(screen.find(Finder::type<Page>())).depth();
  }
  // The window's colour at its top left corner, where every page shows its surface.
  std::uint32_t background() { return screen.engine().frame().pixel(2, 2); }
  std::uint32_t surfaceOf(jw::ui::Brightness brightness) {
    // The expected colour comes from the app's own theme, so the test holds whatever the theme's
    // colours are.
    return jotwellTheme(brightness).colors.surface.argb;
  }
};

TEST_F(JotwellAppTest, EverySignInSwapsInAFreshHomeScreenAndSignOutBringsBackTheLogin) {
  showApp();
  EXPECT_TRUE(screen.exists(Finder::text("Sign in")));
  EXPECT_FALSE(screen.exists(Finder::type<HomeScreen>()));

  // Creating a user also signs it in, and the gate must notice this without any tap.
  cloud.createUser();
  ASSERT_TRUE(pumpUntil([&] { return screen.exists(Finder::type<HomeScreen>()); }));
  EXPECT_FALSE(screen.exists(Finder::type<LoginScreen>()));
  EXPECT_EQ(pagesOver<HomeScreen>(), 0u) << "the page is swapped in place, not pushed";
  openTab("Notes");
  ASSERT_TRUE(notesTabShown());

  cloud.signOut();
  ASSERT_TRUE(pumpUntil([&] { return screen.exists(Finder::type<LoginScreen>()); }));
  EXPECT_FALSE(screen.exists(Finder::type<HomeScreen>()));

  // Signing in again builds a new home screen rather than reusing the one left behind.
  cloud.signIn();
  ASSERT_TRUE(pumpUntil([&] { return screen.exists(Finder::type<HomeScreen>()); }));
  EXPECT_FALSE(notesTabShown()) << "the new home screen opens on its first tab again";
  EXPECT_EQ(pagesOver<HomeScreen>(), 0u);
}

TEST_F(JotwellAppTest, ShowsProgressUntilTheSignInStateIsKnownAndItsFailureInPlace) {
  // runApp is used instead of showApp so that the very first frame can be inspected before
  // anything pumps.
  jw::ui::runApp(jw::ui::stateRoot(scope, JotwellApp{}));
  // The first frame is built before the sign-in state's first event has been delivered.
  static_cast<void>(jw::ui::AppBinding::instance().view().drawFrame());
  EXPECT_TRUE(screen.exists(Finder::type<jw::ui::CircularProgress>()));
  EXPECT_FALSE(screen.exists(Finder::type<LoginScreen>()));
  ASSERT_TRUE(pumpUntil([&] { return screen.exists(Finder::type<LoginScreen>()); }));
  EXPECT_FALSE(screen.exists(Finder::type<jw::ui::CircularProgress>()));

  // A failure pushed into the sign-in state must show as the error's text where the login screen
  // was.
  jw::cloud::detail::ClientState::get().failAuthState(
      std::make_exception_ptr(jw::async::StateError("sign-in state lost")));
  ASSERT_TRUE(
      pumpUntil([&] { return screen.exists(Finder::text("Bad state: sign-in state lost")); }));
  EXPECT_FALSE(screen.exists(Finder::type<LoginScreen>()));
  EXPECT_FALSE(screen.exists(Finder::type<jw::ui::CircularProgress>())) << "no retry, no spinner";

  // A later good event replaces the error, so the gate keeps listening after a failure.
  cloud.createUser();
  ASSERT_TRUE(pumpUntil([&] { return screen.exists(Finder::type<HomeScreen>()); }));
  EXPECT_FALSE(screen.exists(Finder::text("Bad state: sign-in state lost")));
}

TEST_F(JotwellAppTest, TheThemeModeAppliesAtOnceAndSystemFollowsThePlatformLive) {
  showApp();
  // Text typed into the first field is checked at the end, to show that no theme change rebuilt
  // the screen from scratch.
  screen.tap(testing::nthOf(screen, Finder::type<jw::ui::TextField>(), 0));
  jw::ui::testing::type(screen, "ada@");
  // The two surfaces must differ, or the comparisons below would prove nothing.
  ASSERT_NE(surfaceOf(jw::ui::Brightness::light), surfaceOf(jw::ui::Brightness::dark));
  EXPECT_EQ(background(), surfaceOf(jw::ui::Brightness::light));

  // In the default system mode, the platform's brightness decides the theme.
  screen.engine().setBrightness(jw::engine::Brightness::dark);
  screen.settle();
  EXPECT_EQ(background(), surfaceOf(jw::ui::Brightness::dark)) << "system follows the platform";

  // Choosing light explicitly overrides the platform's dark setting.
  cloud.wait(scope.notifier(themeModeProvider).set(ThemeMode::light));
  screen.settle();
  EXPECT_EQ(background(), surfaceOf(jw::ui::Brightness::light));

  // The platform goes light first, so the dark surface seen next comes from the setting and not
  // from the platform.
  screen.engine().setBrightness(jw::engine::Brightness::light);
  cloud.wait(scope.notifier(themeModeProvider).set(ThemeMode::dark));
  screen.settle();
  EXPECT_EQ(background(), surfaceOf(jw::ui::Brightness::dark));
  EXPECT_TRUE(screen.exists(testing::fieldHolding("ada@"))) << "nothing restarts";
}

}  // namespace
}  // namespace jotwell
