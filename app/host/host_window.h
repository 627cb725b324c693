#pragma once

#include <windows.h>

#include <memory>

#include "platform/engine/win32/client/engine_project.h"
#include "platform/engine/win32/client/engine_view_controller.h"
#include "win32_window.h"

// The main window: when it exists it creates the engine's view controller for its project,
// registers the native plugins, embeds the engine's view, and shows itself once the engine has
// drawn its next frame. Every message is offered to the view controller first. Used on the
// thread that runs the message loop.
class HostWindow : public Win32Window {
 public:
  explicit HostWindow(const jw::engine::win32::EngineProject& project);
  ~HostWindow() override;

 protected:
  LRESULT HandleMessage(HWND window, UINT const message, WPARAM const wparam,
                        LPARAM const lparam) noexcept override;
  bool OnWindowCreated() override;
  void OnWindowDestroyed() override;

 private:
  jw::engine::win32::EngineProject project_settings_;
  std::unique_ptr<jw::engine::win32::EngineViewController> view_controller_;
};
