/*
 * Lays out a stack in two passes. The first pass lays out the children not wrapped in
 * RenderPositioned, with loose constraints, or tight to the largest allowed size under expand, and
 * sizes the stack to the biggest of them. The second pass aligns those children and lays out
 * positioned ones against the final size. Each positioned side is fixed by a given size or by
 * opposite insets.
 */
#include "platform/toolkit/rendering/render_stack.h"

#include <algorithm>

#include "platform/toolkit/rendering/render_positioned.h"

namespace jw::ui {

void RenderStack::setAlignment(Alignment alignment) {
  if (alignment != alignment_) {
    alignment_ = alignment;
    markNeedsLayout();
  }
}

void RenderStack::setExpand(bool expand) {
  if (expand != expand_) {
    expand_ = expand;
    markNeedsLayout();
  }
}

void RenderStack::performLayout() {
  const BoxConstraints& c = constraints();
  const BoxConstraints forChildren =
      expand_ ? BoxConstraints::tight(c.constrain({kInfinity, kInfinity})) : c.loosen();
  Size size = expand_ ? c.constrain({kInfinity, kInfinity}) : c.smallest();
  bool anyInFlow = false;
  for (RenderNode* child : children()) {
    // Positioned children wait for the second pass, because they depend on the stack's size.
    if (dynamic_cast<RenderPositioned*>(child) != nullptr) {
      continue;
    }
    anyInFlow = true;
    child->layout(forChildren);
    if (!expand_) {
      size = {std::max(size.width, child->size().width),
              std::max(size.height, child->size().height)};
    }
  }
  if (!anyInFlow && !expand_) {
    // With only positioned children, or none, the stack takes the bounded maximum on each axis and
    // 0 where an axis is unbounded.
    size =
        c.constrain({c.hasBoundedWidth() ? c.maxWidth : 0, c.hasBoundedHeight() ? c.maxHeight : 0});
  }
  size = c.constrain(size);
  setSize(size);

  for (RenderNode* child : children()) {
    const auto* positioned = dynamic_cast<RenderPositioned*>(child);
    if (positioned == nullptr) {
      child->setOffset(alignment_.place(child->size(), size));
      continue;
    }
    const RenderPositioned::Place& p = positioned->place();
    BoxConstraints inner;
    if (p.width) {
      inner.minWidth = inner.maxWidth = *p.width;
    } else if (p.left && p.right) {
      // For example, a stack 200 wide with left 20 and right 30 gives a child fixed at 150 wide,
      // and never less than 0.
      inner.minWidth = inner.maxWidth = std::max(0.0, size.width - *p.left - *p.right);
    }
    if (p.height) {
      inner.minHeight = inner.maxHeight = *p.height;
    } else if (p.top && p.bottom) {
      inner.minHeight = inner.maxHeight = std::max(0.0, size.height - *p.top - *p.bottom);
    }
    child->layout(inner);
    const Size s = child->size();
    const Offset aligned = alignment_.place(s, size);
    // Left wins over right. With only right, x = 200 − 30 − child width. With neither, x comes
    // from the alignment.
    const double x = p.left ? *p.left : p.right ? size.width - *p.right - s.width : aligned.x;
    const double y = p.top ? *p.top : p.bottom ? size.height - *p.bottom - s.height : aligned.y;
    child->setOffset({x, y});
  }
}

}  // namespace jw::ui
