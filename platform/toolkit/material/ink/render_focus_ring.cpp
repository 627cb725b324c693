/*
 * Paints the child, then, while a colour is set, a rounded outline kWidth thick around the child's
 * box. The outline's corners follow the given radius.
 */
#include "platform/toolkit/material/ink/render_focus_ring.h"

#include "platform/toolkit/painting/canvas.h"
#include "platform/toolkit/rendering/paint_context.h"

namespace jw::ui {

void RenderFocusRing::setRing(std::optional<Color> color, BorderRadius radius) {
  if (color == color_ && radius == radius_) {
    return;
  }
  color_ = color;
  radius_ = radius;
  markNeedsPaint();
}

void RenderFocusRing::paint(PaintContext& context, Offset offset) {
  RenderProxy::paint(context, offset);
  if (!color_) {
    return;
  }
  // The outline's centre line, so that its inner edge keeps the gap to the box.
  const double out = kGap + kWidth / 2;
  const auto grown = [out](double r) { return r > 0 ? r + out : 0.0; };
  const BorderRadius radius{grown(radius_.topLeft), grown(radius_.topRight),
                            grown(radius_.bottomRight), grown(radius_.bottomLeft)};
  context.canvas().strokeRoundedRect(Rect::fromOrigin(offset, size()).inflated(out), radius, kWidth,
                                     *color_);
}

}  // namespace jw::ui
