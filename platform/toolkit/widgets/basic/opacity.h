/*
 * Wraps one child in a RenderOpacity node and hands that node the current `opacity` whenever it is
 * updated.
 */
#pragma once

#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/rendering/render_opacity.h"
#include "platform/toolkit/widgets/control.h"

namespace jw::ui {

// `child` drawn at `opacity` (0 to 1).
struct Opacity {
  Key key{};
  double opacity = 1;
  Control child{};

  using Node = RenderOpacity;
  void updateNode(RenderOpacity& node) const { node.setOpacity(opacity); }
};

}  // namespace jw::ui
