/*
 * Clips a proxy's painting to its bounds with rounded corners and cuts hit testing at its
 * rectangle.
 */
#include "platform/toolkit/rendering/render_clip.h"

#include "platform/toolkit/rendering/paint_context.h"

namespace jw::ui {

void RenderClip::setRadius(const BorderRadius& radius) {
  // Only paint is redone on change, since the radius does not affect size.
  if (!(radius == radius_)) {
    radius_ = radius;
    markNeedsPaint();
  }
}

void RenderClip::paint(PaintContext& context, Offset offset) {
  if (child() == nullptr) {
    return;
  }
  Canvas& canvas = context.canvas();
  const Rect bounds = Rect::fromOrigin(offset, size());
  // save/restore limits the clip to the child's drawing.
  canvas.save();
  canvas.clipRoundedRect(bounds, radius_);
  RenderProxy::paint(context, offset);
  canvas.restore();
}

bool RenderClip::hitTest(HitTestResult& result, Offset position) {
  // A point outside the rectangle fails without asking the child; corners cut by the radius still
  // count as inside.
  return size().contains(position) && RenderProxy::hitTest(result, position);
}

}  // namespace jw::ui
