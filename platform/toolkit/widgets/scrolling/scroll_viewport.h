#pragma once

#include "platform/toolkit/foundation/axis.h"
#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/rendering/render_scroll_viewport.h"
#include "platform/toolkit/widgets/control.h"

namespace jw::ui {

// The part of a scroll view that shows its content moved by the controller's offset.
struct ScrollViewport {
  Key key{};
  Axis axis = Axis::vertical;
  ScrollController* controller = nullptr;
  Control child{};

  using Node = RenderScrollViewport;
  void updateNode(RenderScrollViewport& node) const {
    node.setAxis(axis);
    node.setController(controller);
  }
};

}  // namespace jw::ui
