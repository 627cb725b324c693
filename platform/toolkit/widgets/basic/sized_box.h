#pragma once

#include <optional>

#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/rendering/render_constrained_box.h"
#include "platform/toolkit/widgets/control.h"

namespace jw::ui {

// A box of a fixed width and/or height (kInfinity: as much as allowed), holding `child` or
// nothing: `SizedBox{.height = 44}`.
struct SizedBox {
  Key key{};
  std::optional<double> width{};
  std::optional<double> height{};
  Control child{};

  using Node = RenderConstrainedBox;
  void updateNode(RenderConstrainedBox& node) const {
    BoxConstraints c;
    if (width) {
      c.minWidth = c.maxWidth = *width;
    }
    if (height) {
      c.minHeight = c.maxHeight = *height;
    }
    node.setAdditional(c);
  }
};

}  // namespace jw::ui
