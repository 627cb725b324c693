#pragma once

#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/painting/border_radius.h"
#include "platform/toolkit/rendering/render_clip.h"
#include "platform/toolkit/widgets/control.h"

namespace jw::ui {

// Shows `child` only within its bounds, with the corners rounded by `radius`.
struct Clip {
  Key key{};
  BorderRadius radius{};
  Control child{};

  using Node = RenderClip;
  void updateNode(RenderClip& node) const { node.setRadius(radius); }
};

}  // namespace jw::ui
