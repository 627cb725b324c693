#pragma once

#include <optional>

#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/rendering/render_positioned.h"
#include "platform/toolkit/widgets/control.h"

namespace jw::ui {

// A stack's child at distances from the stack's edges: `Positioned{.right = 16, .bottom = 16}`.
struct Positioned {
  Key key{};
  std::optional<double> left{};
  std::optional<double> top{};
  std::optional<double> right{};
  std::optional<double> bottom{};
  std::optional<double> width{};
  std::optional<double> height{};
  Control child{};

  using Node = RenderPositioned;
  void updateNode(RenderPositioned& node) const {
    node.setPlace({left, top, right, bottom, width, height});
  }
};

}  // namespace jw::ui
