/*
 * Paints nodes: an ordinary child draws straight into the parent's canvas, while a repaint
 * boundary draws its own layer, recorded again only when dirty.
 */
#include "platform/toolkit/rendering/paint_context.h"

#include "platform/toolkit/rendering/render_node.h"

namespace jw::ui {

void PaintContext::paintChild(RenderNode& child, Offset offset) {
  if (!child.isRepaintBoundary()) {
    child.needsPaint_ = false;
    child.paint(*this, offset);
    return;
  }
  if (child.needsPaint()) {
    repaint(child);
  }
  // save/restore keeps the translation from reaching later drawing.
  canvas_.save();
  canvas_.translate(offset);
  canvas_.drawLayer(child.layer());
  canvas_.restore();
}

void PaintContext::repaint(RenderNode& boundary) {
  Canvas canvas(*boundary.layer());
  PaintContext context(canvas);
  boundary.needsPaint_ = false;
  boundary.paint(context, {});
}

}  // namespace jw::ui
