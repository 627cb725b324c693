/*
 * Keeps one decoration and repaints only when it changes. It paints the decoration under the child
 * and counts a point as hit unless the fill is transparent.
 */
#include "platform/toolkit/rendering/render_decorated_box.h"

#include "platform/toolkit/rendering/paint_context.h"

namespace jw::ui {

void RenderDecoratedBox::setDecoration(const BoxDecoration& decoration) {
  if (!(decoration == decoration_)) {
    decoration_ = decoration;
    markNeedsPaint();
  }
}

void RenderDecoratedBox::paint(PaintContext& context, Offset offset) {
  decoration_.paint(context.canvas(), Rect::fromOrigin(offset, size()));
  RenderProxy::paint(context, offset);
}

bool RenderDecoratedBox::hitTestSelf(Offset position) {
  if (decoration_.color.isTransparent()) {
    return false;
  }
  if (decoration_.shape == BoxShape::circle) {
    const Offset c{size().width / 2, size().height / 2};
    // A circle fits the shorter side: in a 100 x 60 box, only points within 30 of the centre hit.
    return (position - c).distance() <= std::min(size().width, size().height) / 2;
  }
  return true;
}

}  // namespace jw::ui
