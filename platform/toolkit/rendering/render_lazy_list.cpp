/*
 * Keeps an extent index of row heights. Each layout asks the builder for rows, starting at the one
 * covering the cache start and stopping at the first row that begins past the cache end. Measured
 * heights replace estimates, and the controller gets the total extent, which may move the offset
 * and cause one more pass. Paint and hit tests use only the rows shown by the last layout.
 */
#include "platform/toolkit/rendering/render_lazy_list.h"

#include <algorithm>

#include "platform/toolkit/foundation/control_error.h"
#include "platform/toolkit/rendering/paint_context.h"

namespace jw::ui {
namespace {

// The height given to every unmeasured row until the first rows have been measured.
constexpr double kFirstEstimate = 48;

}  // namespace

RenderLazyList::~RenderLazyList() {
  // Removes the scroll listener so the controller cannot call into a destroyed list.
  setController(nullptr);
}

void RenderLazyList::setController(ScrollController* controller) {
  if (controller == controller_) {
    return;
  }
  if (controller_ != nullptr) {
    controller_->removeListener(listener_);
  }
  controller_ = controller;
  if (controller_ != nullptr) {
    listener_ = controller_->addListener([this] { markNeedsLayout(); });
  }
  markNeedsLayout();
}

void RenderLazyList::setCacheExtent(double extent) {
  if (extent != cacheExtent_) {
    cacheExtent_ = extent;
    markNeedsLayout();
  }
}

void RenderLazyList::rowsChanged() {
  markNeedsLayout();
}

void RenderLazyList::adoptRow(RenderNode& row) {
  adopted_.push_back(&row);
  adoptChild(row);
}

void RenderLazyList::dropRow(RenderNode& row) {
  const auto found = std::find(adopted_.begin(), adopted_.end(), &row);
  if (found == adopted_.end()) {
    return;
  }
  adopted_.erase(found);
  // The row also leaves shown_, so paint and hit tests never reach a dropped row.
  std::erase(shown_, &row);
  dropChild(row);
}

void RenderLazyList::removeChild(RenderNode& child) {
  dropRow(child);
}

void RenderLazyList::forEachChild(const std::function<void(RenderNode&)>& visit) {
  for (RenderNode* row : adopted_) {
    visit(*row);
  }
}

void RenderLazyList::performLayout() {
  const BoxConstraints& c = constraints();
  if (!c.hasBoundedHeight() || !c.hasBoundedWidth()) {
    throw ControlError("A lazy list needs a bounded width and height (it got " + c.describe() +
                       ") at " + location());
  }
  setSize(c.biggest());
  const double width = size().width;
  const double viewport = size().height;
  const std::size_t count = builder_ != nullptr ? builder_->rowCount() : 0;
  if (extents_.count() != count) {
    // A changed count resets every extent: to kFirstEstimate while guessed_ is set, otherwise to
    // the learned estimate.
    extents_.reset(count, guessed_ ? kFirstEstimate : extents_.estimate());
  }

  // Laid out again when the content's end moves the offset back.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const double offset = controller_ != nullptr ? controller_->offset() : 0;
    // Example: offset 1000, cache 250 and viewport 600 lay out rows from the one covering 750 up
    // to any that starts before 1850.
    const double start = std::max(0.0, offset - cacheExtent_);
    const double end = offset + viewport + cacheExtent_;
    shown_.clear();
    std::size_t first = count > 0 ? extents_.indexAt(start) : 0;
    std::size_t index = first;
    while (index < count) {
      const double top = extents_.offsetOf(index);
      if (top >= end) {
        break;
      }
      RenderNode& row = builder_->rowAt(index);
      // Rows are tight in width and free in height, so the height each row picks is what gets
      // measured.
      row.layout(BoxConstraints{width, width, 0, kInfinity});
      extents_.set(index, row.size().height);
      // Offsets are relative to the viewport top, so rows above it get a negative y.
      row.setOffset({0, top - offset});
      shown_.push_back(&row);
      ++index;
    }
    if (builder_ != nullptr) {
      builder_->keepOnly(first, index);
    }
    // The first rows measured give the estimate for the others, once, before the user has
    // scrolled (later it would move what is in view).
    if (guessed_ && first == 0 && index > 0) {
      guessed_ = false;
      extents_.setEstimate(extents_.offsetOf(index) / static_cast<double>(index));
    }
    if (controller_ == nullptr) {
      break;
    }
    // The total extent may clamp the offset, for example when rows near the end shrank; a changed
    // offset leads to the second attempt.
    controller_->setExtents(viewport, extents_.offsetOf(count));
    if (controller_->offset() == offset) {
      break;
    }
  }
}

void RenderLazyList::paint(PaintContext& context, Offset offset) {
  Canvas& canvas = context.canvas();
  canvas.save();
  canvas.clipRect(Rect::fromOrigin(offset, size()));
  for (RenderNode* row : shown_) {
    const Rect at = Rect::fromOrigin(offset + row->offset(), row->size());
    // Rows in the cache area are laid out but not painted.
    if (at.bottom > offset.y && at.top < offset.y + size().height) {
      context.paintChild(*row, offset + row->offset());
    }
  }
  canvas.restore();
}

bool RenderLazyList::hitTest(HitTestResult& result, Offset position) {
  if (!size().contains(position)) {
    return false;
  }
  for (auto it = shown_.rbegin(); it != shown_.rend(); ++it) {
    if ((*it)->hitTest(result, position - (*it)->offset())) {
      result.add(*this, position);
      return true;
    }
  }
  // The list counts as hit anywhere inside its box, whether or not a row was hit.
  result.add(*this, position);
  return true;
}

}  // namespace jw::ui
