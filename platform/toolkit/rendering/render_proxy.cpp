/*
 * Holds one child it does not own. setChild detaches the old child before adopting the new one and
 * schedules layout. Layout gives the child the node's own constraints, and the child is painted at
 * its offset.
 */
#include "platform/toolkit/rendering/render_proxy.h"

#include "platform/toolkit/rendering/paint_context.h"

namespace jw::ui {

void RenderProxy::setChild(RenderNode* child) {
  if (child == child_) {
    return;
  }
  if (child_ != nullptr) {
    dropChild(*child_);
  }
  child_ = child;
  if (child_ != nullptr) {
    adoptChild(*child_);
  }
  markNeedsLayout();
}

void RenderProxy::removeChild(RenderNode& child) {
  // Only the current child is removed; any other node is ignored.
  if (&child == child_) {
    setChild(nullptr);
  }
}

void RenderProxy::forEachChild(const std::function<void(RenderNode&)>& visit) {
  if (child_ != nullptr) {
    visit(*child_);
  }
}

void RenderProxy::performLayout() {
  if (child_ == nullptr) {
    // With no child, the node takes the smallest size its constraints allow.
    setSize(constraints().smallest());
    return;
  }
  child_->layout(constraints());
  child_->setOffset({});
  setSize(child_->size());
}

void RenderProxy::paint(PaintContext& context, Offset offset) {
  if (child_ != nullptr) {
    context.paintChild(*child_, offset + child_->offset());
  }
}

}  // namespace jw::ui
