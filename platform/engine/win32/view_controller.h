#pragma once

#include "platform/engine/win32/windows_api.h"

#include <memory>

#include "platform/engine/win32/engine_view.h"
#include "platform/engine/win32/window_loop.h"
#include "platform/engine/win32/windows_engine.h"

namespace jw::engine::win32 {

// A view and the engine that draws into it, made together for a host. Creation never throws:
// what could not be made is missing, and the host asks for it. Lives on the window thread.
class ViewController {
 public:
  ViewController(int width, int height, const ProjectFiles& files);
  ~ViewController();
  ViewController(const ViewController&) = delete;
  ViewController& operator=(const ViewController&) = delete;

  WindowsEngine* engine() const { return engine_.get(); }
  EngineView* view() const { return view_.get(); }
  bool topLevelMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result);

 private:
  std::unique_ptr<WindowLoop> loop_;
  std::unique_ptr<EngineView> view_;
  std::unique_ptr<WindowsEngine> engine_;
};

}  // namespace jw::engine::win32
