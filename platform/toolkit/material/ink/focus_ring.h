#pragma once

#include <optional>

#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/material/ink/render_focus_ring.h"
#include "platform/toolkit/widgets/control.h"

namespace jw::ui {

// The Material focus indicator around `child` while `color` is set: 3 dp wide, 2 dp outside the
// child's box, with its corners. Controls show it while they hold the focus the keyboard gave.
struct FocusRing {
  Key key{};
  std::optional<Color> color{};
  BorderRadius radius{};
  Control child{};

  using Node = RenderFocusRing;
  void updateNode(RenderFocusRing& node) const { node.setRing(color, radius); }
};

}  // namespace jw::ui
