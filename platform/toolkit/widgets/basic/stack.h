#pragma once

#include <vector>

#include "platform/toolkit/foundation/alignment.h"
#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/rendering/render_stack.h"
#include "platform/toolkit/widgets/control.h"

namespace jw::ui {

// Children on top of each other, the last on top; Positioned children go where they say.
struct Stack {
  Key key{};
  Alignment alignment = Alignment::topLeft();
  // Whether the stack takes all the room it may, its children with it.
  bool expand = false;
  std::vector<Control> children{};

  using Node = RenderStack;
  void updateNode(RenderStack& node) const {
    node.setAlignment(alignment);
    node.setExpand(expand);
  }
};

}  // namespace jw::ui
