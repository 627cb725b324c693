#pragma once

#include <any>
#include <functional>
#include <memory>

#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/widgets/build_context.h"
#include "platform/toolkit/widgets/control.h"
#include "platform/toolkit/widgets/state.h"

namespace jw::ui {

// What hovers over a drag target.
struct DragHover {
  // Something is dragged over the target.
  bool active = false;
  // ... and the target would take it.
  bool accepted = false;
};

// A place that Draggables can be dropped on. It decides what it takes, rebuilds when a drag
// enters or leaves it, and gets what is dropped on it, if it takes it.
struct DragTarget {
  Key key{};
  std::function<bool(const std::any&)> accepts{};
  std::function<void(const std::any&)> onDrop{};
  std::function<Control(BuildContext&, DragHover)> builder{};

  std::unique_ptr<StateBase> createState() const;
};

}  // namespace jw::ui
