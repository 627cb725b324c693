#pragma once

#include <optional>

// The two rules of the top-level window that need no window to be checked.

// A length in pixels at 96 DPI times the monitor's scale factor, truncated toward zero.
int ScaleForDpi(int logical, double scale_factor);

// The title bar's dark mode for the user's "AppsUseLightTheme" value as read from the registry:
// dark (true) for 0, light (false) for any other value, none when it could not be read.
std::optional<bool> TitleBarDarkMode();
