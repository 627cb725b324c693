/*
 * Implements the base of the top-level window. One window class serves every window object; it is
 * registered on the first Open and unregistered by Teardown once no object is left. The object
 * travels as the creation parameter, WindowProcedure stores it in the window's user data at
 * WM_NCCREATE, and every later message goes to the virtual HandleMessage. The base handling keeps
 * the embedded child sized to the client area and focused, follows DPI and colour changes, and on
 * WM_DESTROY tears down and may post the quit message.
 */
#include "win32_window.h"

#include <dwmapi.h>

#include <cstdint>

#include "platform/engine/win32/jw_windows_engine.h"
#include "window_rules.h"

namespace {

constexpr const wchar_t kWindowClassName[] = L"JOTWELL_WINDOW";
// DWMWA_USE_IMMERSIVE_DARK_MODE, named by number: older SDK headers lack it.
constexpr DWORD kDarkModeAttribute = 20;
// The resource id of the program's icon.
constexpr int kAppIcon = 101;

// Window objects alive; the class is unregistered when none is left.
std::int32_t live_window_count = 0;

// Whether the window class is registered: made at its first use and never freed.
class WindowClassRegistry {
 public:
  static WindowClassRegistry& Get() {
    static WindowClassRegistry* const instance = new WindowClassRegistry();
    return *instance;
  }

  void RegisterIfNeeded(WNDPROC procedure) {
    if (registered_) {
      return;
    }
    WNDCLASSW window_class{};
    window_class.style = CS_HREDRAW | CS_VREDRAW;
    window_class.lpfnWndProc = procedure;
    window_class.cbClsExtra = 0;
    window_class.cbWndExtra = 0;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hIcon = LoadIconW(window_class.hInstance, MAKEINTRESOURCEW(kAppIcon));
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = nullptr;
    window_class.lpszMenuName = nullptr;
    window_class.lpszClassName = kWindowClassName;
    RegisterClassW(&window_class);
    registered_ = true;  // whatever the registration returned
  }

  void Unregister() {
    UnregisterClassW(kWindowClassName, nullptr);
    registered_ = false;
  }

 private:
  WindowClassRegistry() = default;
  bool registered_ = false;
};

// Lets the system scale the title bar and borders with the monitor's DPI where it can.
void EnableFullDpiSupportIfAvailable(HWND window) {
  // Looked up at run time because EnableNonClientDpiScaling exists only on newer systems; when it
  // is absent the window keeps the default non-client scaling.
  HMODULE user32 = LoadLibraryA("User32.dll");
  if (user32 == nullptr) {
    return;
  }
  using EnableNonClientDpiScaling = BOOL(WINAPI*)(HWND);
  const auto enable = reinterpret_cast<EnableNonClientDpiScaling>(
      reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
  if (enable != nullptr) {
    enable(window);
  }
  FreeLibrary(user32);
}

}  // namespace

Win32Window::Win32Window() {
  ++live_window_count;
}

Win32Window::~Win32Window() {
  // Decremented before Teardown, so destroying the last object unregisters the class.
  --live_window_count;
  Teardown();
}

bool Win32Window::Open(const std::wstring& title, const Point& origin, const Size& size) {
  // Destroys any earlier window first, so one object owns at most one window.
  Teardown();
  WindowClassRegistry::Get().RegisterIfNeeded(WindowProcedure);

  const POINT target{static_cast<LONG>(origin.x), static_cast<LONG>(origin.y)};
  HMONITOR monitor = MonitorFromPoint(target, MONITOR_DEFAULTTONEAREST);
  // 96 DPI is a scale of 1.0. On a 144 DPI monitor the scale is 1.5, so the 1280 by 720 size
  // becomes 1920 by 1080 and the origin (10, 10) becomes (15, 15).
  const double scale_factor = jw_get_dpi_for_monitor(monitor) / 96.0;

  // `this` goes in as the creation parameter for WindowProcedure to pick up; without WS_VISIBLE
  // the window stays hidden until Reveal.
  HWND window = CreateWindowExW(
      0, kWindowClassName, title.c_str(), WS_OVERLAPPEDWINDOW, ScaleForDpi(origin.x, scale_factor),
      ScaleForDpi(origin.y, scale_factor), ScaleForDpi(size.width, scale_factor),
      ScaleForDpi(size.height, scale_factor), nullptr, nullptr, GetModuleHandleW(nullptr), this);
  if (window == nullptr) {
    return false;
  }
  // Applied before OnWindowCreated, so the title bar already matches the theme when the window is
  // first shown.
  ApplyTitleBarTheme(window);
  return OnWindowCreated();
}

void Win32Window::Teardown() {
  // The subclass hook runs while the handle is still valid; when this is called from WM_DESTROY
  // the handle is already null, so DestroyWindow is not called a second time.
  OnWindowDestroyed();
  if (window_handle_ != nullptr) {
    DestroyWindow(window_handle_);
    window_handle_ = nullptr;
  }
  if (live_window_count == 0) {
    WindowClassRegistry::Get().Unregister();
  }
}

RECT Win32Window::ClientBounds() {
  RECT bounds{};
  GetClientRect(window_handle_, &bounds);
  return bounds;
}

void Win32Window::EmbedChild(HWND content) {
  child_handle_ = content;
  // Reparenting comes first, so the client bounds below place the child in its new parent's
  // coordinates.
  SetParent(content, window_handle_);
  const RECT bounds = ClientBounds();
  MoveWindow(content, bounds.left, bounds.top, bounds.right - bounds.left,
             bounds.bottom - bounds.top, TRUE);
  SetFocus(child_handle_);
}

void Win32Window::SetQuitWhenClosed(bool quit_when_closed) {
  quit_when_closed_ = quit_when_closed;
}

bool Win32Window::Reveal() {
  // ShowWindow reports the earlier visibility, not success.
  return ShowWindow(window_handle_, SW_SHOWNORMAL) != 0;
}

bool Win32Window::OnWindowCreated() {
  return true;
}

void Win32Window::OnWindowDestroyed() {}

LRESULT CALLBACK Win32Window::WindowProcedure(HWND const window, UINT const message,
                                              WPARAM const wparam, LPARAM const lparam) noexcept {
  // Messages that arrive before WM_NCCREATE, and any window without a stored object, fall through
  // to DefWindowProcW at the end.
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    auto* self = static_cast<Win32Window*>(creation->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    EnableFullDpiSupportIfAvailable(window);
    // Set here, before CreateWindowExW returns, so handlers that run during creation already see
    // the handle.
    self->window_handle_ = window;
    return DefWindowProcW(window, message, wparam, lparam);
  }
  if (auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
    return self->HandleMessage(window, message, wparam, lparam);
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::HandleMessage(HWND window, UINT const message, WPARAM const wparam,
                                   LPARAM const lparam) noexcept {
  switch (message) {
    case WM_DESTROY:
      // Nulled before Teardown so that it does not call DestroyWindow on the window that is
      // already being destroyed.
      window_handle_ = nullptr;
      Teardown();
      if (quit_when_closed_) {
        PostQuitMessage(0);
      }
      return 0;
    case WM_SIZE: {
      // The child follows every size change; with no child the message is still consumed.
      const RECT bounds = ClientBounds();
      if (child_handle_ != nullptr) {
        MoveWindow(child_handle_, bounds.left, bounds.top, bounds.right - bounds.left,
                   bounds.bottom - bounds.top, TRUE);
      }
      return 0;
    }
    case WM_ACTIVATE:
      if (child_handle_ != nullptr) {
        SetFocus(child_handle_);
      }
      return 0;
    case WM_DPICHANGED: {
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);
      // Takes the rectangle the system suggests for the new DPI, so the window keeps its size
      // relative to the monitor's scale.
      SetWindowPos(window, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_DWMCOLORIZATIONCOLORCHANGED:
      // Sent when the system's colours change, and the dark or light title bar is applied again.
      ApplyTitleBarTheme(window);
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

void ApplyTitleBarTheme(HWND window) {
  const std::optional<bool> dark = TitleBarDarkMode();
  // With no readable setting, the title bar stays as the system drew it.
  if (!dark) {
    return;
  }
  const BOOL enable_dark = *dark ? TRUE : FALSE;
  DwmSetWindowAttribute(window, kDarkModeAttribute, &enable_dark, sizeof enable_dark);
}
