/*
 * Without a child it acts as a plain proxy. Otherwise it tightens loose constraints to the child's
 * max intrinsic height at the max width, clamped into range.
 */
#include "platform/toolkit/rendering/render_intrinsic_height.h"

namespace jw::ui {

void RenderIntrinsicHeight::performLayout() {
  if (child() == nullptr) {
    RenderProxy::performLayout();
    return;
  }
  BoxConstraints c = constraints();
  if (!c.isTight()) {
    const double h = c.constrainHeight(child()->maxIntrinsicHeight(c.maxWidth));
    c.minHeight = c.maxHeight = h;
  }
  child()->layout(c);
  child()->setOffset({});
  setSize(child()->size());
}

}  // namespace jw::ui
