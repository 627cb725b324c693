#pragma once

#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/rendering/render_repaint_boundary.h"
#include "platform/toolkit/widgets/control.h"

namespace jw::ui {

// `child` in a layer of its own: changes inside repaint only it, changes outside leave it.
struct RepaintBoundary {
  Key key{};
  Control child{};

  using Node = RenderRepaintBoundary;
  void updateNode(RenderRepaintBoundary&) const {}
};

}  // namespace jw::ui
