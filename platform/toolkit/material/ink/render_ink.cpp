/*
 * Paints the state layer and the ripple under the child, both clipped to the rounded box. setInk
 * asks for a repaint only when something it paints has changed.
 */
#include "platform/toolkit/material/ink/render_ink.h"

#include "platform/toolkit/painting/canvas.h"
#include "platform/toolkit/rendering/paint_context.h"

namespace jw::ui {

void RenderInk::setInk(Color stateLayer, std::optional<Ripple> ripple, const BorderRadius& radius) {
  // A rebuild with the same layer, ripple and corners leaves the layer untouched.
  if (stateLayer == stateLayer_ && ripple == ripple_ && radius == radius_) {
    return;
  }
  stateLayer_ = stateLayer;
  ripple_ = ripple;
  radius_ = radius;
  markNeedsPaint();
}

void RenderInk::paint(PaintContext& context, Offset offset) {
  const bool layer = !stateLayer_.isTransparent();
  const bool splash = ripple_ && ripple_->radius > 0 && !ripple_->color.isTransparent();
  // The save, clip and restore are skipped when there is nothing to draw, which is the case for a
  // surface at rest.
  if (layer || splash) {
    Canvas& canvas = context.canvas();
    const Rect bounds = Rect::fromOrigin(offset, size());
    canvas.save();
    canvas.clipRoundedRect(bounds, radius_);
    if (layer) {
      canvas.fillRect(bounds, stateLayer_);
    }
    if (splash) {
      canvas.fillCircle(offset + ripple_->centre, ripple_->radius, ripple_->color);
    }
    canvas.restore();
  }
  RenderProxy::paint(context, offset);
}

}  // namespace jw::ui
