#pragma once

#include "platform/toolkit/material/theme/theme.h"
#include "platform/toolkit/widgets/build_context.h"
#include "platform/toolkit/widgets/control.h"

namespace jotwell {

// The root of the screen tree: the application frame titled "Jotwell" in the light or dark
// theme the theme mode asks for (system follows the platform's brightness as it changes), with
// the sign-in gate as its home page. The gate shows a progress ring until the sign-in state is
// known, the state's error as text when it fails, the login screen while nobody is signed in
// and a fresh home screen for every sign-in; each replaces the other in place, without a
// navigation step. Event loop thread; needs the state scope above it.
struct JotwellApp {
  jw::ui::Key key{};

  jw::ui::Control build(jw::ui::BuildContext& context) const;
};

// The application's theme in `brightness`: Material 3 colours from the seed teal #009688.
const jw::ui::Theme& jotwellTheme(jw::ui::Brightness brightness);

}  // namespace jotwell
