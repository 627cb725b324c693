#pragma once

#include <vector>

#include "platform/async/future.h"

namespace jw::ui {

// A window-close guard as its scope sees it.
class WindowCloseGuardHandle {
 public:
  // True when the window may close.
  virtual async::Future<bool> beforeClose() = 0;

 protected:
  ~WindowCloseGuardHandle() = default;
};

// Which scope's guards a place in the tree joins.
struct WindowCloseLink {
  std::vector<WindowCloseGuardHandle*>* guards = nullptr;
  friend bool operator==(const WindowCloseLink&, const WindowCloseLink&) = default;
};

}  // namespace jw::ui
