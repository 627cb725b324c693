#pragma once

#include <windows.h>

#include <string>

// The base of the host's top-level windows: opens a window scaled to its monitor's DPI, hands
// every message to HandleMessage, keeps one embedded child filling the client area with the
// keyboard focus, lets the title bar follow the user's light or dark setting, and may quit the
// program when the window is destroyed. Used on the thread that runs the message loop.
class Win32Window {
 public:
  struct Point {
    int x;
    int y;
  };
  struct Size {
    int width;
    int height;
  };

  Win32Window();
  virtual ~Win32Window();
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  // Creates the window, hidden, at `origin` and `size` in pixels at 96 DPI scaled to the DPI of
  // the monitor nearest to `origin`, first destroying a window the object had. True when the
  // window exists and OnWindowCreated returned true.
  bool Open(const std::wstring& title, const Point& origin, const Size& size);
  // Runs OnWindowDestroyed, destroys the window, and unregisters the window class when no window
  // object is left.
  void Teardown();
  RECT ClientBounds();
  // Makes `content` the child that fills the client area and has the keyboard focus.
  void EmbedChild(HWND content);
  void SetQuitWhenClosed(bool quit_when_closed);
  // Shows the window in its normal state; true when it was visible before.
  bool Reveal();

 protected:
  virtual LRESULT HandleMessage(HWND window, UINT const message, WPARAM const wparam,
                                LPARAM const lparam) noexcept;
  // The window exists; false makes Open fail. The base returns true.
  virtual bool OnWindowCreated();
  virtual void OnWindowDestroyed();

 private:
  static LRESULT CALLBACK WindowProcedure(HWND const window, UINT const message,
                                          WPARAM const wparam, LPARAM const lparam) noexcept;

  bool quit_when_closed_ = false;
  HWND window_handle_ = nullptr;
  HWND child_handle_ = nullptr;
};

// Sets the window's title bar dark or light from the user's "AppsUseLightTheme" setting; leaves
// it as it is when the setting cannot be read.
void ApplyTitleBarTheme(HWND window);
