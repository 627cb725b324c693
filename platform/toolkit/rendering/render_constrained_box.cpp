/*
 * Lays out a proxy child within extra size limits combined with the parent's constraints, and
 * answers intrinsic size queries from those limits and the child's. The parent's constraints win
 * where the two disagree, because enforce clamps the extra limits into them.
 */
#include "platform/toolkit/rendering/render_constrained_box.h"

#include <algorithm>

#include "platform/toolkit/foundation/control_error.h"

namespace jw::ui {

void RenderConstrainedBox::setAdditional(const BoxConstraints& additional) {
  if (!additional.isValid()) {
    // Invalid limits are rejected before being stored, so additional_ stays valid for enforce and
    // the constrain calls.
    throw ControlError("Invalid size limits (" + additional.describe() + ") at " + location());
  }
  if (additional != additional_) {
    additional_ = additional;
    markNeedsLayout();
  }
}

void RenderConstrainedBox::performLayout() {
  const BoxConstraints inner = additional_.enforce(constraints());
  if (child() == nullptr) {
    // With no child the box takes the smallest size the combined limits allow: additional 100..200
    // wide within loose 0..300 gives width 100.
    setSize(inner.constrain({}));
    return;
  }
  child()->layout(inner);
  setSize(child()->size());
}

double RenderConstrainedBox::minIntrinsicWidth(double height) {
  // A tight width answers without asking the child; otherwise the child's answer is clamped into
  // additional_ alone, not the parent's constraints: limits 0..50 and a child answer of 80 give
  // 50.
  if (additional_.minWidth >= additional_.maxWidth) {
    return additional_.minWidth;
  }
  const double w = child() ? child()->minIntrinsicWidth(height) : 0;
  return additional_.constrainWidth(w);
}

double RenderConstrainedBox::maxIntrinsicWidth(double height) {
  if (additional_.minWidth >= additional_.maxWidth) {
    return additional_.minWidth;
  }
  const double w = child() ? child()->maxIntrinsicWidth(height) : 0;
  return additional_.constrainWidth(w);
}

double RenderConstrainedBox::minIntrinsicHeight(double width) {
  // Heights follow the same rule as widths, tight limits answering without the child.
  if (additional_.minHeight >= additional_.maxHeight) {
    return additional_.minHeight;
  }
  const double h = child() ? child()->minIntrinsicHeight(width) : 0;
  return additional_.constrainHeight(h);
}

double RenderConstrainedBox::maxIntrinsicHeight(double width) {
  if (additional_.minHeight >= additional_.maxHeight) {
    return additional_.minHeight;
  }
  const double h = child() ? child()->maxIntrinsicHeight(width) : 0;
  return additional_.constrainHeight(h);
}

}  // namespace jw::ui
