/*
 * Runs the callback during layout only when the constraints differ from those of its last call or
 * were cleared by markNeedsCallback, then lays out the child as a plain proxy.
 */
#include "platform/toolkit/rendering/render_constraints_callback.h"

namespace jw::ui {

void RenderConstraintsCallback::markNeedsCallback() {
  calledWith_.reset();
  markNeedsLayout();
}

void RenderConstraintsCallback::performLayout() {
  if (callback_ && calledWith_ != constraints()) {
    calledWith_ = constraints();
    callback_(constraints());
  }
  RenderProxy::performLayout();
}

}  // namespace jw::ui
