/*
 * A single-child description backed by RenderConstrainedBox, which hands the node its
 * `constraints` as extra limits each time it updates the node.
 */
#pragma once

#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/rendering/render_constrained_box.h"
#include "platform/toolkit/widgets/control.h"

namespace jw::ui {

// Keeps `child` within extra limits: `ConstrainedBox{.constraints = {.minHeight = 48}, ...}`.
struct ConstrainedBox {
  Key key{};
  BoxConstraints constraints{};
  Control child{};

  using Node = RenderConstrainedBox;
  void updateNode(RenderConstrainedBox& node) const { node.setAdditional(constraints); }
};

}  // namespace jw::ui
