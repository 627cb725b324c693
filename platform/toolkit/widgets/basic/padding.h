/*
 * A single-child description backed by RenderPadding; Container uses it twice, once for its inner
 * padding and once, outermost, for its margin.
 */
#pragma once

#include "platform/toolkit/foundation/edge_insets.h"
#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/rendering/render_padding.h"
#include "platform/toolkit/widgets/control.h"

namespace jw::ui {

// Empty space around `child`: `Padding{.padding = EdgeInsets::all(12), .child = ...}`.
struct Padding {
  Key key{};
  EdgeInsets padding{};
  Control child{};

  using Node = RenderPadding;
  void updateNode(RenderPadding& node) const { node.setPadding(padding); }
};

}  // namespace jw::ui
