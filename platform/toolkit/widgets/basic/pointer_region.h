#pragma once

#include <functional>

#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/foundation/mouse_cursor.h"
#include "platform/toolkit/rendering/render_pointer_region.h"
#include "platform/toolkit/widgets/control.h"

namespace jw::ui {

// A region that hears raw pointer events and the mouse entering and leaving it, and sets the
// mouse cursor over it.
struct PointerRegion {
  Key key{};
  // For a wheel event, true takes it from the regions beneath.
  std::function<bool(const PointerEvent&)> onPointer{};
  std::function<void(const PointerEvent&)> onEnter{};
  std::function<void(const PointerEvent&)> onHover{};
  std::function<void(const PointerEvent&)> onExit{};
  MouseCursor cursor = MouseCursor::defer;
  HitBehavior behavior = HitBehavior::opaque;
  Control child{};

  using Node = RenderPointerRegion;
  void updateNode(RenderPointerRegion& node) const {
    node.setHandlers({onPointer, onEnter, onHover, onExit});
    node.setCursor(cursor);
    node.setBehavior(behavior);
  }
};

}  // namespace jw::ui
