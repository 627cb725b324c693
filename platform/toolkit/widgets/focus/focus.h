#pragma once

#include <functional>
#include <memory>

#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/widgets/control.h"
#include "platform/toolkit/widgets/focus/focus_node.h"
#include "platform/toolkit/widgets/state.h"

namespace jw::ui {

// A place that can hold the keyboard focus while it is shown: attaches `node` (or a node of its
// own) to the focus tree under the nearest enclosing Focus, FocusGroup or FocusRoot.
//   Focus{.autofocus = true, .child = page}
// takes the focus once the frame it first appears in has been drawn, if still shown then.
struct Focus {
  Key key{};
  // Owned by the screen's state, which may ask it for the focus; null: the control keeps one.
  FocusNode* node = nullptr;
  bool autofocus = false;
  bool canRequestFocus = true;
  bool skipTraversal = false;
  std::function<KeyResult(const KeyEvent&)> onKey{};
  // Told when this place gains (true) or loses (false) the focus, itself or inside.
  std::function<void(bool)> onFocusChange{};
  Control child{};

  std::unique_ptr<StateBase> createState() const;
};

// A group that Tab moves within and that remembers what had the focus last in it: a page, a
// dialog. Asking it for the focus gives the focus back to that node.
struct FocusGroup {
  Key key{};
  // Owned by the screen's state; null: the control keeps one.
  FocusScope* scope = nullptr;
  bool autofocus = false;
  std::function<KeyResult(const KeyEvent&)> onKey{};
  Control child{};

  std::unique_ptr<StateBase> createState() const;
};

}  // namespace jw::ui
