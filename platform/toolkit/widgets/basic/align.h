#pragma once

#include <optional>

#include "platform/toolkit/foundation/alignment.h"
#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/rendering/render_align.h"
#include "platform/toolkit/widgets/control.h"

namespace jw::ui {

// Places `child` at `alignment` within all the room it gets (or, with a factor, within the
// child's size times the factor).
struct Align {
  Key key{};
  Alignment alignment = Alignment::center();
  std::optional<double> widthFactor{};
  std::optional<double> heightFactor{};
  Control child{};

  using Node = RenderAlign;
  void updateNode(RenderAlign& node) const {
    node.setAlignment(alignment);
    node.setFactors(widthFactor, heightFactor);
  }
};

}  // namespace jw::ui
