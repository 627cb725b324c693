/*
 * Flows children left to right into lines. Each child is first laid out with the wrap's maximum
 * width and unbounded height. arrange then walks the children in order and starts a new line when
 * the next one would pass the width; when placing, it centres each child vertically in its line.
 * The same walk without placing gives the intrinsic height.
 */
#include "platform/toolkit/rendering/render_wrap.h"

#include <algorithm>

namespace jw::ui {

void RenderWrap::setSpacing(double spacing, double runSpacing) {
  if (spacing != spacing_ || runSpacing != runSpacing_) {
    spacing_ = spacing;
    runSpacing_ = runSpacing;
    markNeedsLayout();
  }
}

Size RenderWrap::arrange(double width, bool place) {
  double x = 0;
  double y = 0;
  double lineHeight = 0;
  double widest = 0;
  bool lineEmpty = true;
  std::vector<RenderNode*> line;
  auto endLine = [&] {
    for (RenderNode* child : line) {
      if (place) {
        // Centred within the line's height.
        const Offset o = child->offset();
        // Only y changes here; x was set when the child joined the line.
        child->setOffset({o.x, y + (lineHeight - child->size().height) / 2});
      }
    }
    line.clear();
  };
  for (RenderNode* child : children()) {
    const Size s = child->size();
    // A line always takes at least one child, so a child wider than the width gets a line of its
    // own.
    if (!lineEmpty && x + spacing_ + s.width > width) {
      endLine();
      widest = std::max(widest, x);
      y += lineHeight + runSpacing_;
      x = 0;
      lineHeight = 0;
      lineEmpty = true;
    }
    const double at = lineEmpty ? 0 : x + spacing_;
    if (place) {
      child->setOffset({at, y});
    }
    line.push_back(child);
    x = at + s.width;
    lineHeight = std::max(lineHeight, s.height);
    lineEmpty = false;
  }
  endLine();
  widest = std::max(widest, x);
  // For example, three children 40 wide with spacing 10 in width 100 give lines of 40 + 10 + 40 =
  // 90 and then 40; the height is both line heights plus runSpacing.
  return {widest, children().empty() ? 0 : y + lineHeight};
}

void RenderWrap::performLayout() {
  const BoxConstraints& c = constraints();
  for (RenderNode* child : children()) {
    child->layout(BoxConstraints{0, c.maxWidth, 0, kInfinity});
  }
  const Size used = arrange(c.maxWidth, true);
  setSize(c.constrain(used));
}

double RenderWrap::minIntrinsicWidth(double height) {
  double w = 0;
  for (RenderNode* child : children()) {
    // The narrowest a wrap can get is one child per line, so it is as wide as its widest child.
    w = std::max(w, child->minIntrinsicWidth(height));
  }
  return w;
}

double RenderWrap::maxIntrinsicWidth(double height) {
  double w = 0;
  for (RenderNode* child : children()) {
    w += child->maxIntrinsicWidth(height);
  }
  return children().empty() ? 0 : w + spacing_ * static_cast<double>(children().size() - 1);
}

double RenderWrap::minIntrinsicHeight(double width) {
  for (RenderNode* child : children()) {
    // Children are laid out at the probe width, because arrange reads their sizes.
    child->layout(BoxConstraints{0, width, 0, kInfinity});
  }
  return arrange(width, false).height;
}

double RenderWrap::maxIntrinsicHeight(double width) {
  return minIntrinsicHeight(width);
}

}  // namespace jw::ui
