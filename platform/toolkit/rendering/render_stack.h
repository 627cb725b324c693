#pragma once

#include "platform/toolkit/foundation/alignment.h"
#include "platform/toolkit/rendering/render_multi_child.h"

namespace jw::ui {

// Children on top of each other, later ones above. The stack is as big as its largest child
// that is not positioned (all the room it may take with `expand`, or when every child is
// positioned); those children go at `alignment`, positioned ones (RenderPositioned) where their
// place says.
class RenderStack final : public RenderMultiChild {
 public:
  void setAlignment(Alignment alignment);
  void setExpand(bool expand);

 protected:
  void performLayout() override;

 private:
  Alignment alignment_ = Alignment::topLeft();
  bool expand_ = false;
};

}  // namespace jw::ui
