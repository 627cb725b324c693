#pragma once

#include "platform/toolkit/foundation/alignment.h"
#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/rendering/render_transform.h"
#include "platform/toolkit/widgets/control.h"

namespace jw::ui {

// `child` drawn moved and scaled about `origin`, its layout unchanged.
struct Transformed {
  Key key{};
  Offset translation{};
  double scale = 1;
  Alignment origin = Alignment::center();
  Control child{};

  using Node = RenderTransform;
  void updateNode(RenderTransform& node) const { node.setTransform(translation, scale, origin); }
};

}  // namespace jw::ui
