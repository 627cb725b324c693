#pragma once

#include "platform/engine/win32/windows_api.h"

#include "platform/engine/abi/engine.h"

namespace jw::engine::win32 {

// The monitor's DPI (96 is 100 %), from the system's per-monitor query where there is one, else
// the screen's.
unsigned monitorDpi(HMONITOR monitor);
// The DPI of the monitor the window is on, as the window sees it.
unsigned windowDpi(HWND window);
// The user's light or dark app setting: dark when "AppsUseLightTheme" is 0; light when it is
// anything else or cannot be read.
Brightness appBrightness();

}  // namespace jw::engine::win32
