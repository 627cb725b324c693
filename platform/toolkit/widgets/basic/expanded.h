#pragma once

#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/rendering/render_flexible.h"
#include "platform/toolkit/widgets/control.h"

namespace jw::ui {

// A row's or column's child that fills `flex` shares of the room left; with no child, empty
// space.
struct Expanded {
  Key key{};
  int flex = 1;
  Control child{};

  using Node = RenderFlexible;
  void updateNode(RenderFlexible& node) const { node.setFlex(flex, FlexFit::tight); }
};

}  // namespace jw::ui
