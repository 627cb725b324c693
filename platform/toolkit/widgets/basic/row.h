#pragma once

#include <vector>

#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/rendering/render_flex.h"
#include "platform/toolkit/widgets/control.h"

namespace jw::ui {

// Children side by side, left to right; Expanded and Flexible children share the width left.
struct Row {
  Key key{};
  MainAxisAlignment mainAxisAlignment = MainAxisAlignment::start;
  CrossAxisAlignment crossAxisAlignment = CrossAxisAlignment::center;
  MainAxisSize mainAxisSize = MainAxisSize::max;
  double spacing = 0;
  std::vector<Control> children{};

  using Node = RenderFlex;
  void updateNode(RenderFlex& node) const {
    node.setOptions(
        {Axis::horizontal, mainAxisAlignment, crossAxisAlignment, mainAxisSize, spacing});
  }
};

}  // namespace jw::ui
