/*
 * Checks the Win32Window base class through RecordingWindow. RecordingWindow records its created
 * and destroyed hooks and counts WM_DESTROY messages, passing every message on to the base class.
 * The tests cover opening hidden at a DPI-scaled place and size, failing when the creation hook
 * refuses, posting a quit only when asked, replacing the window on a second Open, sizing and
 * focusing an embedded child, and keeping the window class registered only while a window object
 * exists.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "platform/engine/win32/jw_windows_engine.h"
#include "win32_window.h"
#include "window_rules.h"

namespace {

// A window that writes down its hooks and every message it is handed.
class RecordingWindow : public Win32Window {
 public:
  bool created_result = true;
  std::vector<std::string> hooks;
  int destroy_messages = 0;

  HWND Handle() const { return handle_; }

 protected:
  // The handle is captured on WM_CREATE, before the base class sees the message, so Handle() is
  // set as soon as Open returns.
  LRESULT HandleMessage(HWND window, UINT const message, WPARAM const wparam,
                        LPARAM const lparam) noexcept override {
    if (message == WM_CREATE) {
      handle_ = window;
    }
    if (message == WM_DESTROY) {
      ++destroy_messages;
    }
    return Win32Window::HandleMessage(window, message, wparam, lparam);
  }
  // Returning false from this hook is how a test makes Open fail.
  bool OnWindowCreated() override {
    hooks.push_back("created");
    return created_result;
  }
  void OnWindowDestroyed() override { hooks.push_back("destroyed"); }

 private:
  HWND handle_ = nullptr;
};

int QuitMessagesQueued() {
  int count = 0;
  MSG message;
  // Only WM_QUIT messages are removed; every other message stays queued.
  while (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    ++count;
  }
  return count;
}

double MonitorScale(int x, int y) {
  // The DPI of the monitor nearest the point, as a scale over the 96-DPI baseline, so the expected
  // pixel sizes are computed with the same ScaleForDpi rule.
  return jw_get_dpi_for_monitor(MonitorFromPoint(POINT{x, y}, MONITOR_DEFAULTTONEAREST)) / 96.0;
}

TEST(Win32WindowTest, OpensHiddenAtTheScaledPlaceAndSize) {
  RecordingWindow window;
  ASSERT_TRUE(window.Open(L"Test window", {10, 10}, {640, 360}));
  HWND handle = window.Handle();
  ASSERT_NE(handle, nullptr);
  EXPECT_FALSE(IsWindowVisible(handle));
  RECT rect{};
  GetWindowRect(handle, &rect);
  const double scale = MonitorScale(10, 10);
  EXPECT_EQ(rect.left, ScaleForDpi(10, scale));
  EXPECT_EQ(rect.top, ScaleForDpi(10, scale));
  EXPECT_EQ(rect.right - rect.left, ScaleForDpi(640, scale));
  EXPECT_EQ(rect.bottom - rect.top, ScaleForDpi(360, scale));

  EXPECT_FALSE(window.Reveal());  // it was hidden before
  EXPECT_TRUE(IsWindowVisible(handle));
  // The second call finds the window already visible and returns true.
  EXPECT_TRUE(window.Reveal());
}

TEST(Win32WindowTest, AFailedCreationHookFailsTheOpening) {
  RecordingWindow window;
  window.created_result = false;
  EXPECT_FALSE(window.Open(L"Refused", {0, 0}, {100, 100}));
  // Open returns false when the creation hook refuses, and both hooks have run by then.
  EXPECT_EQ(window.hooks, std::vector<std::string>({"destroyed", "created"}));
}

TEST(Win32WindowTest, DestroyingQuitsOnlyWhenAskedAndOnce) {
  for (const bool quit : {false, true}) {
    SCOPED_TRACE(quit);
    // Drains any quit left over from an earlier pass or test, so the count below sees only this
    // window's quit.
    QuitMessagesQueued();
    RecordingWindow window;
    ASSERT_TRUE(window.Open(L"Closing", {0, 0}, {200, 100}));
    window.SetQuitWhenClosed(quit);
    // The window is destroyed from outside the object, to see how the object reacts.
    DestroyWindow(window.Handle());
    EXPECT_EQ(window.destroy_messages, 1);
    EXPECT_EQ(QuitMessagesQueued(), quit ? 1 : 0);
    // The window is gone: the object's own teardown destroys nothing more.
    window.Teardown();
    EXPECT_EQ(window.destroy_messages, 1);
  }
}

TEST(Win32WindowTest, OpeningAgainReplacesTheWindow) {
  RecordingWindow window;
  ASSERT_TRUE(window.Open(L"First", {0, 0}, {200, 100}));
  HWND first = window.Handle();
  ASSERT_TRUE(window.Open(L"Second", {0, 0}, {200, 100}));
  // The second Open destroyed the first window, and the single WM_DESTROY shows it happened once.
  EXPECT_FALSE(IsWindow(first));
  EXPECT_EQ(window.destroy_messages, 1);
}

TEST(Win32WindowTest, TheEmbeddedChildFillsTheClientAreaAndHasTheFocus) {
  RecordingWindow window;
  ASSERT_TRUE(window.Open(L"Parent", {0, 0}, {300, 200}));
  window.Reveal();
  // A small child at 10 by 10 pixels, so filling the client area can only be the parent's doing.
  HWND child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                               window.Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(child, nullptr);
  window.EmbedChild(child);
  EXPECT_EQ(GetFocus(), child);
  // The parent is resized after embedding, so the child must follow the new client area and not
  // only the first one.
  SetWindowPos(window.Handle(), nullptr, 0, 0, 420, 260, SWP_NOZORDER | SWP_NOMOVE);
  RECT client = window.ClientBounds();
  RECT placed{};
  GetClientRect(child, &placed);
  EXPECT_EQ(placed.right, client.right - client.left);
  EXPECT_EQ(placed.bottom, client.bottom - client.top);
}

TEST(Win32WindowTest, TheClassIsRegisteredWhileAWindowObjectLives) {
  WNDCLASSW info{};
  {
    RecordingWindow window;
    ASSERT_TRUE(window.Open(L"One", {0, 0}, {100, 100}));
    EXPECT_TRUE(GetClassInfoW(GetModuleHandleW(nullptr), L"JOTWELL_WINDOW", &info));
  }
  // Once the last window object is gone the class is unregistered, and a new object registers it
  // again.
  EXPECT_FALSE(GetClassInfoW(GetModuleHandleW(nullptr), L"JOTWELL_WINDOW", &info));
  RecordingWindow again;
  EXPECT_TRUE(again.Open(L"Two", {0, 0}, {100, 100}));
}

}  // namespace
