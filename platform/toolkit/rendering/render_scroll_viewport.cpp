/*
 * Scrolls one child along an axis. Layout gives the child unbounded length that way, reports the
 * viewport and content lengths to the controller, and then shifts the child back by the
 * controller's offset. Painting clips to the node's box. Each controller change relayouts through
 * a listener, which is removed when the controller is swapped, released or destroyed.
 */
#include "platform/toolkit/rendering/render_scroll_viewport.h"

#include "platform/toolkit/rendering/paint_context.h"

namespace jw::ui {

RenderScrollViewport::~RenderScrollViewport() {
  setController(nullptr);
}

void RenderScrollViewport::setAxis(Axis axis) {
  if (axis != axis_) {
    axis_ = axis;
    markNeedsLayout();
  }
}

void RenderScrollViewport::setController(ScrollController* controller) {
  if (controller == controller_) {
    return;
  }
  if (controller_ != nullptr) {
    controller_->removeListener(listener_);
  }
  controller_ = controller;
  if (controller_ != nullptr) {
    // The listener id is kept so that this exact listener can be removed later.
    listener_ = controller_->addListener([this] { markNeedsLayout(); });
  }
  markNeedsLayout();
}

void RenderScrollViewport::performLayout() {
  const BoxConstraints& c = constraints();
  const bool vertical = axis_ == Axis::vertical;
  Size content;
  if (child() != nullptr) {
    child()->layout(vertical ? BoxConstraints{c.minWidth, c.maxWidth, 0, kInfinity}
                             : BoxConstraints{0, kInfinity, c.minHeight, c.maxHeight});
    content = child()->size();
  }
  setSize(c.constrain(content));
  const double viewport = vertical ? size().height : size().width;
  if (controller_ != nullptr) {
    controller_->setExtents(viewport, vertical ? content.height : content.width);
  }
  // The offset is read after setExtents because that call may clamp it; for example, content 500,
  // viewport 400 and offset 300 becomes 100.
  const double scrolled = controller_ != nullptr ? controller_->offset() : 0;
  if (child() != nullptr) {
    child()->setOffset(vertical ? Offset{0, -scrolled} : Offset{-scrolled, 0});
  }
}

void RenderScrollViewport::paint(PaintContext& context, Offset offset) {
  if (child() == nullptr) {
    return;
  }
  Canvas& canvas = context.canvas();
  canvas.save();
  // The clip hides the parts of the child that are scrolled outside the box.
  canvas.clipRect(Rect::fromOrigin(offset, size()));
  context.paintChild(*child(), offset + child()->offset());
  canvas.restore();
}

bool RenderScrollViewport::hitTest(HitTestResult& result, Offset position) {
  // Hits outside the viewport's box are refused, even where scrolled-out content lies.
  return size().contains(position) && RenderProxy::hitTest(result, position);
}

}  // namespace jw::ui
