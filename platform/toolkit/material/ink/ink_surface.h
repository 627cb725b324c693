#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/toolkit/foundation/callbacks.h"
#include "platform/toolkit/painting/border_radius.h"
#include "platform/toolkit/painting/border_side.h"
#include "platform/toolkit/painting/box_shadow.h"
#include "platform/toolkit/painting/color.h"
#include "platform/toolkit/widgets/control.h"
#include "platform/toolkit/widgets/state.h"

namespace jw::ui {

// A Material surface that answers the pointer: its container (fill, outline, shadows) in its
// shape, a state layer in the content colour while hovered (8%) or pressed (10%), and an ink
// ripple that spreads from the press over the surface, clipped to its shape. In a window with a
// keyboard it takes the focus in Tab order; Enter or the space bar then tap it, and while the
// keyboard gave it the focus it shows the focus state layer (10%) and the focus ring. Without
// `onTap` it is disabled: no state layer, no ripple, no focus, the basic cursor.
struct InkSurface {
  Key key{};
  Color container = Color::transparent();
  // The colour of the state layer and the ripple: the surface's content colour.
  Color content{0xFF000000};
  BorderRadius radius{};
  std::optional<BorderSide> border{};
  std::vector<BoxShadow> shadows{};
  Callback onTap{};
  // Told when the pointer comes over the surface and leaves it (raised surfaces lift on hover).
  ValueChanged<bool> onHover{};
  Control child{};

  std::unique_ptr<StateBase> createState() const;
};

}  // namespace jw::ui
