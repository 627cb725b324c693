#pragma once

#include <memory>

#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/widgets/control.h"
#include "platform/toolkit/widgets/focus/action_map.h"
#include "platform/toolkit/widgets/focus/shortcut_map.h"
#include "platform/toolkit/widgets/state.h"

namespace jw::ui {

// Keyboard shortcuts for everything inside `child`: a key that the focused control and the
// controls between it and here leave alone is looked up in `map`, and its intent run by
// `actions`. An intent these actions do not handle goes on to the shortcuts further out. Only
// keys pressed while the focus is inside reach it (put an autofocus Focus inside).
struct Shortcuts {
  Key key{};
  ShortcutMap map{};
  ActionMap actions{};
  Control child{};

  std::unique_ptr<StateBase> createState() const;
};

}  // namespace jw::ui
