#include "platform/engine/win32/view_controller.h"

namespace jw::engine::win32 {

ViewController::ViewController(int width, int height, const ProjectFiles& files) {
  try {
    loop_ = std::make_unique<WindowLoop>();
    view_ = std::make_unique<EngineView>(width, height);
    engine_ = std::make_unique<WindowsEngine>(files, *loop_, *view_);
  } catch (...) {
    // The host sees a controller without an engine, or without a view, and gives up.
  }
}

// The engine first (the application stops, the plugins let go), then its window, then the loop
// whose queued work is dropped.
ViewController::~ViewController() {
  engine_.reset();
  view_.reset();
  loop_.reset();
}

bool ViewController::topLevelMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                     LRESULT& result) {
  return engine_ && engine_->topLevelMessage(window, message, wparam, lparam, result);
}

}  // namespace jw::engine::win32
