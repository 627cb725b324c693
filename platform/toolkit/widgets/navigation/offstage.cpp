/*
 * Hidden skips both painting and hit testing, inert skips only hit testing, and layout always
 * passes through to the child.
 */
#include "platform/toolkit/widgets/navigation/offstage.h"

namespace jw::ui {

void RenderOffstage::setHidden(bool hidden, bool inert) {
  // Inert only affects hit testing, so changing it needs no repaint.
  inert_ = inert;
  if (hidden != hidden_) {
    hidden_ = hidden;
    markNeedsPaint();
  }
}

void RenderOffstage::paint(PaintContext& context, Offset offset) {
  if (!hidden_) {
    RenderProxy::paint(context, offset);
  }
}

bool RenderOffstage::hitTest(HitTestResult& result, Offset position) {
  return !hidden_ && !inert_ && RenderProxy::hitTest(result, position);
}

}  // namespace jw::ui
