/*
 * Holds its children in a vector and adopts or drops them as the list changes. It paints them in
 * order, so later children cover earlier ones.
 */
#include "platform/toolkit/rendering/render_multi_child.h"

#include <algorithm>

#include "platform/toolkit/rendering/paint_context.h"

namespace jw::ui {

void RenderMultiChild::setChildren(std::vector<RenderNode*> children) {
  // With the same list in the same order there is nothing to adopt, drop or lay out.
  if (children == children_) {
    return;
  }
  for (RenderNode* old : children_) {
    // Children are dropped before new ones are adopted, so a child kept in the new list is never
    // dropped; children already parented here are not adopted again.
    if (std::find(children.begin(), children.end(), old) == children.end()) {
      dropChild(*old);
    }
  }
  for (RenderNode* added : children) {
    if (added->parent() != this) {
      adoptChild(*added);
    }
  }
  children_ = std::move(children);
  markNeedsLayout();
}

void RenderMultiChild::removeChild(RenderNode& child) {
  const auto found = std::find(children_.begin(), children_.end(), &child);
  if (found != children_.end()) {
    children_.erase(found);
    dropChild(child);
  }
}

void RenderMultiChild::forEachChild(const std::function<void(RenderNode&)>& visit) {
  for (RenderNode* child : children_) {
    visit(*child);
  }
}

void RenderMultiChild::paint(PaintContext& context, Offset offset) {
  for (RenderNode* child : children_) {
    context.paintChild(*child, offset + child->offset());
  }
}

}  // namespace jw::ui
