/*
 * Paints the child at a given opacity; changing it only repaints, because layout does not depend
 * on it.
 */
#include "platform/toolkit/rendering/render_opacity.h"

#include <algorithm>

#include "platform/toolkit/rendering/paint_context.h"

namespace jw::ui {

void RenderOpacity::setOpacity(double opacity) {
  opacity = std::clamp(opacity, 0.0, 1.0);
  if (opacity != opacity_) {
    opacity_ = opacity;
    markNeedsPaint();
  }
}

void RenderOpacity::paint(PaintContext& context, Offset offset) {
  if (child() == nullptr || opacity_ <= 0) {
    return;
  }
  // At full opacity no saved layer is needed, so the child paints directly.
  if (opacity_ >= 1) {
    RenderProxy::paint(context, offset);
    return;
  }
  context.canvas().saveWithOpacity(opacity_);
  RenderProxy::paint(context, offset);
  context.canvas().restore();
}

}  // namespace jw::ui
