/*
 * Reads display and appearance settings from the system. The DPI of a monitor or a window comes
 * through an entry point looked up at run time, so a system without that entry point falls back to
 * an older query. windowDpi falls back to monitorDpi, which falls back to the screen's DPI and
 * then to 96. The light or dark setting is read from the user's registry.
 */
#include "platform/engine/win32/system_settings.h"

namespace jw::engine::win32 {
namespace {

constexpr unsigned kDefaultDpi = 96;
// MDT_EFFECTIVE_DPI of the shell's per-monitor query.
constexpr int kEffectiveDpi = 0;

using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);

// Finds a function by name in a system library, loading the library when the process has not
// loaded it yet. The result is null when the library or the function is missing, so callers test
// it before calling.
template <class Function>
Function lookUp(const wchar_t* module, const char* name) {
  HMODULE handle = GetModuleHandleW(module);
  if (handle == nullptr) {
    handle = LoadLibraryW(module);  // kept loaded: the lookup is made once
  }
  return handle == nullptr
             ? nullptr
             : reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(handle, name)));
}

unsigned screenDpi() {
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) {
    return kDefaultDpi;
  }
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<unsigned>(dpi) : kDefaultDpi;
}

}  // namespace

unsigned monitorDpi(HMONITOR monitor) {
  // Looked up once per process, on the first call; a null result sends every call to the screen's
  // DPI.
  static const auto query = lookUp<GetDpiForMonitorFn>(L"shcore.dll", "GetDpiForMonitor");
  UINT x = 0;
  UINT y = 0;
  if (query != nullptr && monitor != nullptr && SUCCEEDED(query(monitor, kEffectiveDpi, &x, &y)) &&
      x > 0) {
    return x;
  }
  return screenDpi();
}

unsigned windowDpi(HWND window) {
  static const auto query = lookUp<GetDpiForWindowFn>(L"user32.dll", "GetDpiForWindow");
  if (query != nullptr) {
    if (const UINT dpi = query(window); dpi > 0) {
      return dpi;
    }
  }
  return monitorDpi(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
}

Brightness appBrightness() {
  DWORD value = 1;
  DWORD size = sizeof value;
  const LSTATUS status = RegGetValueW(
      HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
      L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
  return status == ERROR_SUCCESS && value == 0 ? Brightness::dark : Brightness::light;
}

}  // namespace jw::engine::win32
