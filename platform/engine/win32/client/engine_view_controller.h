#pragma once

#include <windows.h>

#include <optional>

#include "platform/engine/win32/client/engine_project.h"
#include "platform/engine/win32/jw_windows_engine.h"

namespace jw::engine::win32 {

// The host's handle on a view and its engine (toolkit_engine.dll), destroyed with the object.
// Used on the window thread.
class EngineViewController {
 public:
  // A view of `width` × `height` physical pixels and an engine made from the project, started.
  EngineViewController(int width, int height, const EngineProject& project);
  ~EngineViewController();
  EngineViewController(const EngineViewController&) = delete;
  EngineViewController& operator=(const EngineViewController&) = delete;

  // None when they could not be made.
  JwWindowsEngine* engine() const { return jw_view_controller_get_engine(controller_); }
  JwWindowsView* view() const { return jw_view_controller_get_view(controller_); }

  // The result to return when the engine handled the top-level window's message, else none.
  std::optional<LRESULT> handleTopLevelWindowProc(HWND window, UINT message, WPARAM wparam,
                                                  LPARAM lparam);
  void forceRedraw() { jw_view_controller_force_redraw(controller_); }

 private:
  JwViewController* controller_;
};

}  // namespace jw::engine::win32
