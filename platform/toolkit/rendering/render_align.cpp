/*
 * The child gets loosened constraints, this node takes the largest allowed size on bounded sides
 * without a factor, and the child is offset by the alignment within that size.
 */
#include "platform/toolkit/rendering/render_align.h"

namespace jw::ui {

void RenderAlign::setAlignment(Alignment alignment) {
  if (alignment != alignment_) {
    alignment_ = alignment;
    markNeedsLayout();
  }
}

void RenderAlign::setFactors(std::optional<double> widthFactor,
                             std::optional<double> heightFactor) {
  if (widthFactor != widthFactor_ || heightFactor != heightFactor_) {
    widthFactor_ = widthFactor;
    heightFactor_ = heightFactor;
    markNeedsLayout();
  }
}

void RenderAlign::performLayout() {
  const BoxConstraints& c = constraints();
  // A side shrinks to the child when a factor is set or the side is unbounded, since an infinite
  // size cannot be taken.
  const bool shrinkWidth = widthFactor_ || !c.hasBoundedWidth();
  const bool shrinkHeight = heightFactor_ || !c.hasBoundedHeight();
  Size childSize;
  if (child() != nullptr) {
    child()->layout(c.loosen());
    childSize = child()->size();
  }
  // Non-shrinking sides ask for infinity and constrain clamps them to the maximum: child 40×20,
  // widthFactor 2, constraints 0..300 × 0..100 give 80×100.
  const Size size =
      c.constrain({shrinkWidth ? childSize.width * widthFactor_.value_or(1) : kInfinity,
                   shrinkHeight ? childSize.height * heightFactor_.value_or(1) : kInfinity});
  setSize(size);
  if (child() != nullptr) {
    // The offset comes after setSize because placement needs the final size.
    child()->setOffset(alignment_.place(childSize, size));
  }
}

}  // namespace jw::ui
