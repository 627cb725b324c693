/*
 * Sizes itself to the preferred size clamped by the constraints and draws the image, by its
 * handle, over that whole box. A new size relays out, a new handle only repaints, and handle 0
 * draws nothing.
 */
#include "platform/toolkit/rendering/render_image.h"

#include "platform/toolkit/rendering/paint_context.h"

namespace jw::ui {

void RenderImage::setImage(std::uint64_t handle, Size preferred) {
  if (preferred != preferred_) {
    markNeedsLayout();
  }
  if (handle != handle_) {
    markNeedsPaint();
  }
  handle_ = handle;
  preferred_ = preferred;
}

void RenderImage::performLayout() {
  setSize(constraints().constrain(preferred_));
}

void RenderImage::paint(PaintContext& context, Offset offset) {
  if (handle_ != 0) {
    context.canvas().drawImage(handle_, Rect::fromOrigin(offset, size()));
  }
}

}  // namespace jw::ui
