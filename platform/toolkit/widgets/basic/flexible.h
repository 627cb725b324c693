#pragma once

#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/rendering/render_flexible.h"
#include "platform/toolkit/widgets/control.h"

namespace jw::ui {

// A row's or column's child that may take up to `flex` shares of the room left.
struct Flexible {
  Key key{};
  int flex = 1;
  FlexFit fit = FlexFit::loose;
  Control child{};

  using Node = RenderFlexible;
  void updateNode(RenderFlexible& node) const { node.setFlex(flex, fit); }
};

}  // namespace jw::ui
