#pragma once

#include <vector>

#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/rendering/render_wrap.h"
#include "platform/toolkit/widgets/control.h"

namespace jw::ui {

// Children in lines that wrap at the width (chips): `spacing` apart, lines `runSpacing` apart.
struct Wrap {
  Key key{};
  double spacing = 0;
  double runSpacing = 0;
  std::vector<Control> children{};

  using Node = RenderWrap;
  void updateNode(RenderWrap& node) const { node.setSpacing(spacing, runSpacing); }
};

}  // namespace jw::ui
