#pragma once

#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/painting/box_decoration.h"
#include "platform/toolkit/rendering/render_decorated_box.h"
#include "platform/toolkit/widgets/control.h"

namespace jw::ui {

// `child` over a decoration: fill, border, rounded corners, shadows.
struct DecoratedBox {
  Key key{};
  BoxDecoration decoration{};
  Control child{};

  using Node = RenderDecoratedBox;
  void updateNode(RenderDecoratedBox& node) const { node.setDecoration(decoration); }
};

}  // namespace jw::ui
