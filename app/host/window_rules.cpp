/*
 * Holds the window rules that depend only on numbers and on the user's registry setting, so they
 * can be checked without a window.
 */
#include "window_rules.h"

#include <windows.h>

int ScaleForDpi(int logical, double scale_factor) {
  // For example, 101 at a scale of 1.25 gives 126.25, which truncates to 126.
  return static_cast<int>(logical * scale_factor);
}

std::optional<bool> TitleBarDarkMode() {
  DWORD light = 0;
  DWORD size = sizeof light;
  const LSTATUS status = RegGetValueW(
      HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
      L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size);
  if (status != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return light == 0;
}
