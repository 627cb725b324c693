#pragma once

#include <memory>

#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/widgets/control.h"
#include "platform/toolkit/widgets/focus/keyboard.h"
#include "platform/toolkit/widgets/state.h"

namespace jw::ui {

// The top of a window's focus tree, around everything the window shows: it keeps the window's
// Keyboard, takes the keys, typed text and IME composition the window gets, and is what Focus
// and FocusGroup below attach to.
struct FocusRoot {
  Key key{};
  Control child{};

  // The window's keyboard above `context`, null when there is none: controls that draw a focus
  // highlight listen to its focus().
  static Keyboard* keyboardOf(BuildContext& context);

  std::unique_ptr<StateBase> createState() const;
};

}  // namespace jw::ui
