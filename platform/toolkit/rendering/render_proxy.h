#pragma once

#include "platform/toolkit/rendering/render_node.h"

namespace jw::ui {

// A node with at most one child that, unless a subclass says otherwise, takes its child's size
// under the same constraints (the smallest size without a child), paints it at its own top left
// and passes hits and intrinsic sizes through.
class RenderProxy : public RenderNode {
 public:
  RenderNode* child() const { return child_; }
  // The node does not own its child; null removes it.
  void setChild(RenderNode* child);
  void forEachChild(const std::function<void(RenderNode&)>& visit) override;
  void removeChild(RenderNode& child) override;
  void paint(PaintContext& context, Offset offset) override;

 protected:
  void performLayout() override;

 private:
  RenderNode* child_ = nullptr;
};

}  // namespace jw::ui
