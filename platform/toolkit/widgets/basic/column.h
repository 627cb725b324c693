#pragma once

#include <vector>

#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/rendering/render_flex.h"
#include "platform/toolkit/widgets/control.h"

namespace jw::ui {

// Children one under the other; Expanded and Flexible children share the height left.
struct Column {
  Key key{};
  MainAxisAlignment mainAxisAlignment = MainAxisAlignment::start;
  CrossAxisAlignment crossAxisAlignment = CrossAxisAlignment::center;
  MainAxisSize mainAxisSize = MainAxisSize::max;
  double spacing = 0;
  std::vector<Control> children{};

  using Node = RenderFlex;
  void updateNode(RenderFlex& node) const {
    node.setOptions({Axis::vertical, mainAxisAlignment, crossAxisAlignment, mainAxisSize, spacing});
  }
};

}  // namespace jw::ui
