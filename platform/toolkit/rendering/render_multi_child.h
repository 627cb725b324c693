#pragma once

#include <vector>

#include "platform/toolkit/rendering/render_node.h"

namespace jw::ui {

// A node with a list of children in paint order (later ones on top). It does not own them.
class RenderMultiChild : public RenderNode {
 public:
  const std::vector<RenderNode*>& children() const { return children_; }
  // Replaces the list: children no longer in it are dropped, new ones adopted.
  void setChildren(std::vector<RenderNode*> children);
  void forEachChild(const std::function<void(RenderNode&)>& visit) override;
  void removeChild(RenderNode& child) override;
  // Paints every child at its offset.
  void paint(PaintContext& context, Offset offset) override;

 private:
  std::vector<RenderNode*> children_;
};

}  // namespace jw::ui
