#pragma once

#include <algorithm>

#include "platform/toolkit/foundation/change_notifier.h"

namespace jw::ui {

// Where a scrolling view is: its offset into the content (logical pixels from the content's
// start), kept between 0 and the end the view last reported. Listeners hear every move and every
// change of the extents. Made by the screen that wants to read or move it, or by the view.
class ScrollController : public ChangeNotifier {
 public:
  double offset() const { return offset_; }
  double maxOffset() const { return std::max(0.0, contentExtent_ - viewportExtent_); }
  double viewportExtent() const { return viewportExtent_; }
  double contentExtent() const { return contentExtent_; }

  // Moves to `offset`, kept within the content.
  void jumpTo(double offset);
  void scrollBy(double delta) { jumpTo(offset_ + delta); }
  // The view's extents after layout.
  void setExtents(double viewport, double content);

 private:
  double offset_ = 0;
  double viewportExtent_ = 0;
  double contentExtent_ = 0;
};

}  // namespace jw::ui
