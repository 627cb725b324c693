/*
 * The root of the tree. The window's logical size gives tight layout constraints, and the
 * device-pixel ratio scales all painting. Paint fills the background in logical units, which the
 * ratio turns into physical pixels, and then paints the child over it.
 */
#include "platform/toolkit/rendering/render_view.h"

#include "platform/toolkit/rendering/paint_context.h"

namespace jw::ui {

void RenderView::setWindow(Size logicalSize, double devicePixelRatio) {
  if (logicalSize == logicalSize_ && devicePixelRatio == ratio_) {
    return;
  }
  logicalSize_ = logicalSize;
  ratio_ = devicePixelRatio;
  markNeedsLayout();
  markNeedsPaint();
}

void RenderView::setBackground(Color color) {
  if (color != background_) {
    background_ = color;
    markNeedsPaint();
  }
}

void RenderView::layOutWindow() {
  layout(BoxConstraints::tight(logicalSize_));
}

void RenderView::paint(PaintContext& context, Offset offset) {
  Canvas& canvas = context.canvas();
  canvas.save();
  // The scale comes first, so the background and the whole child tree are drawn in logical units.
  canvas.scale(ratio_, ratio_);
  canvas.fillRect(Rect::fromOrigin(offset, size()), background_);
  RenderProxy::paint(context, offset);
  canvas.restore();
}

bool RenderView::hitTestWindow(HitTestResult& result, Offset logical) {
  // Positions arrive in logical pixels, the same as layout, so no ratio is applied.
  return hitTest(result, logical);
}

}  // namespace jw::ui
