/*
 * Builds the application's root. It watches the sign-in state and the theme mode, maps the mode
 * onto the frame's mode, and picks the home page from the sign-in state on every rebuild. Both
 * themes are built once from the seed colour and shared by reference.
 */
#include "jotwell_app.h"

#include "platform/toolkit/material/progress/circular_progress.h"
#include "platform/toolkit/material/scaffold/scaffold.h"
#include "platform/toolkit/material/theme/app_frame.h"
#include "platform/toolkit/widgets/navigation/window_frame.h"
#include "platform/toolkit/widgets/providers/watch.h"
#include "platform/toolkit/widgets/widgets.h"
#include "providers/auth_provider.h"
#include "providers/settings_provider.h"
#include "screens/home_screen.h"
#include "screens/login_screen.h"

namespace jotwell {
namespace {

using namespace jw::ui;

constexpr Color kSeedTeal{0xFF009688};

// Any value other than light or dark, system included, becomes the frame's system mode.
jw::ui::ThemeMode frameMode(ThemeMode mode) {
  switch (mode) {
    case ThemeMode::light:
      return jw::ui::ThemeMode::light;
    case ThemeMode::dark:
      return jw::ui::ThemeMode::dark;
    case ThemeMode::system:
      break;
  }
  return jw::ui::ThemeMode::system;
}

Control barePage(Control content) {
  return Scaffold{.body = Center{.child = std::move(content)}};
}

// The home page for the sign-in state. The home screen is keyed by the user, so that even a
// switch from one user straight to another starts it afresh.
Control gatePage(const AuthState& auth) {
  // Checked in this order: an error, then no value yet (the progress ring), then nobody signed in,
  // then a signed-in user.
  if (auth.hasError()) {
    return barePage(Text{.text = auth.errorText()});
  }
  if (!auth.hasData()) {
    return barePage(CircularProgress{});
  }
  // The value is itself optional: a known state with nobody signed in holds an empty user.
  const std::optional<jw::cloud::User>& user = *auth.valueOrNull();
  if (!user) {
    return LoginScreen{};
  }
  return HomeScreen{.key = Key(user->uid)};
}

}  // namespace

Control JotwellApp::build(BuildContext& context) const {
  const AuthState auth = watch(context, authStateProvider);
  const ThemeMode mode = watch(context, themeModeProvider);
  return AppFrame{
      .title = "Jotwell",
      .lightTheme = jotwellTheme(Brightness::light),
      .darkTheme = jotwellTheme(Brightness::dark),
      .themeMode = frameMode(mode),
      .home = WindowFrame{.home = gatePage(auth)},
  };
}

const Theme& jotwellTheme(Brightness brightness) {
  // Function-local statics are built on the first call and returned from then on, so the
  // references stay valid for the whole run.
  static const Theme light = Theme::fromSeed(kSeedTeal, Brightness::light);
  static const Theme dark = Theme::fromSeed(kSeedTeal, Brightness::dark);
  return brightness == Brightness::dark ? dark : light;
}

}  // namespace jotwell
