#pragma once

#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/rendering/render_intrinsic_height.h"
#include "platform/toolkit/widgets/control.h"

namespace jw::ui {

// Makes `child` as high as its content needs at most: a row's children can then stretch to the
// highest.
struct IntrinsicHeight {
  Key key{};
  Control child{};

  using Node = RenderIntrinsicHeight;
  void updateNode(RenderIntrinsicHeight&) const {}
};

}  // namespace jw::ui
