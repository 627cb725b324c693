#include "platform/toolkit/material/ink/render_ink.h"

#include "platform/toolkit/painting/canvas.h"
#include "platform/toolkit/rendering/paint_context.h"

namespace jw::ui {

void RenderInk::setInk(Color stateLayer, std::optional<Ripple> ripple) {
  if (stateLayer == stateLayer_ && ripple == ripple_) {
    return;
  }
  stateLayer_ = stateLayer;
  ripple_ = ripple;
  markNeedsPaint();
}

void RenderInk::paint(PaintContext& context, Offset offset) {
  Canvas& canvas = context.canvas();
  if (!stateLayer_.isTransparent()) {
    canvas.fillRect(Rect::fromOrigin(offset, size()), stateLayer_);
  }
  if (ripple_ && ripple_->radius > 0 && !ripple_->color.isTransparent()) {
    canvas.fillCircle(offset + ripple_->centre, ripple_->radius, ripple_->color);
  }
  RenderProxy::paint(context, offset);
}

}  // namespace jw::ui
