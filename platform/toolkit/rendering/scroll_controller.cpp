/*
 * Keeps the scroll offset between 0 and maxOffset, and tells listeners whenever the offset or the
 * extents change.
 */
#include "platform/toolkit/rendering/scroll_controller.h"

namespace jw::ui {

void ScrollController::jumpTo(double offset) {
  offset = std::clamp(offset, 0.0, maxOffset());
  if (offset != offset_) {
    offset_ = offset;
    notifyListeners();
  }
}

void ScrollController::setExtents(double viewport, double content) {
  if (viewport == viewportExtent_ && content == contentExtent_) {
    return;
  }
  viewportExtent_ = viewport;
  contentExtent_ = content;
  // Shrinking content pulls an offset past the new end back to it.
  offset_ = std::clamp(offset_, 0.0, maxOffset());
  notifyListeners();
}

}  // namespace jw::ui
