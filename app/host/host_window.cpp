/*
 * Ties the engine's view controller to the host window's life. The controller is made once the
 * native window exists, sized to its client area, and released when the window is destroyed or the
 * object goes. Every message passes through the controller before the base window's handling, and
 * a system font change makes the engine reload its fonts.
 */
#include "host_window.h"

#include "generated_plugin_registrant.h"

HostWindow::HostWindow(const jw::engine::win32::EngineProject& project)
    : project_settings_(project) {}

HostWindow::~HostWindow() {
  view_controller_.reset();
}

bool HostWindow::OnWindowCreated() {
  if (!Win32Window::OnWindowCreated()) {
    return false;
  }
  const RECT frame = ClientBounds();
  view_controller_ = std::make_unique<jw::engine::win32::EngineViewController>(
      frame.right - frame.left, frame.bottom - frame.top, project_settings_);
  // A controller without an engine or a view makes Open fail; it is still released later by
  // OnWindowDestroyed or the destructor.
  if (view_controller_->engine() == nullptr || view_controller_->view() == nullptr) {
    return false;
  }
  RegisterGeneratedPlugins(view_controller_->engine());
  EmbedChild(jw_view_get_window(view_controller_->view()));
  // The window was created hidden and is shown only from the engine's next-frame callback, so it
  // first appears with the engine's content drawn.
  jw_engine_set_next_frame_callback(
      view_controller_->engine(), [](void* window) { static_cast<HostWindow*>(window)->Reveal(); },
      this);
  view_controller_->forceRedraw();
  return true;
}

void HostWindow::OnWindowDestroyed() {
  if (view_controller_) {
    // Cleared first: the controller's end must not find itself still in place.
    auto ending = std::move(view_controller_);
    ending.reset();
  }
  Win32Window::OnWindowDestroyed();
}

LRESULT HostWindow::HandleMessage(HWND window, UINT const message, WPARAM const wparam,
                                  LPARAM const lparam) noexcept {
  if (view_controller_) {
    if (const std::optional<LRESULT> result =
            view_controller_->handleTopLevelWindowProc(window, message, wparam, lparam)) {
      return *result;
    }
  }
  // Reached only when the controller did not consume the message, and the base handling still runs
  // after the reload.
  if (message == WM_FONTCHANGE && view_controller_ && view_controller_->engine() != nullptr) {
    jw_engine_reload_system_fonts(view_controller_->engine());
  }
  return Win32Window::HandleMessage(window, message, wparam, lparam);
}
