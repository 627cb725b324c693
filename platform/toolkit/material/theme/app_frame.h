#pragma once

#include <string>

#include "platform/toolkit/material/theme/theme.h"
#include "platform/toolkit/widgets/build_context.h"
#include "platform/toolkit/widgets/control.h"

namespace jw::ui {

// Which theme the application shows: the platform's brightness, followed live, or a fixed one.
enum class ThemeMode { system, light, dark };

// The application's frame: the theme of its mode, the default text and icon styles and the
// scroll bars of that theme, and the home page on the theme's surface. A change of the mode, or of
// the platform's brightness under `system`, rebuilds what depends on the theme, without restarting
// anything.
struct AppFrame {
  Key key{};
  // The application's name, for the platform's window and task lists.
  std::string title{};
  Theme lightTheme = Theme::fromSeed(Color{0xFF6750A4}, Brightness::light);
  Theme darkTheme = Theme::fromSeed(Color{0xFF6750A4}, Brightness::dark);
  ThemeMode themeMode = ThemeMode::system;
  Control home{};

  Control build(BuildContext& context) const;
};

}  // namespace jw::ui
