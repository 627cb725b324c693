/*
 * Implements the node base. Layout is skipped when the node is clean and the constraints are
 * unchanged, and setSize checks the size against the constraints within a small tolerance. Dirty
 * marks climb the parent chain to a relayout or repaint boundary, which is then queued with the
 * pipeline owner. Attach and detach spread the owner and depths through a subtree, and the default
 * intrinsics and hit tests walk forEachChild.
 */
#include "platform/toolkit/rendering/render_node.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "platform/toolkit/foundation/control_error.h"
#include "platform/toolkit/rendering/pipeline_owner.h"

namespace jw::ui {
namespace {

// Slack for floating-point rounding when a size sits on a constraint bound.
constexpr double kTolerance = 1e-6;

std::string describe(Size s) {
  std::ostringstream out;
  out << s.width << " x " << s.height;
  return out.str();
}

}  // namespace

RenderNode::~RenderNode() {
  if (owner_ != nullptr) {
    owner_->forget(*this);
  }
}

std::weak_ptr<const void> RenderNode::lifetime() const {
  if (lifetime_ == nullptr) {
    // The int is never read; only the shared pointer's lifetime matters.
    lifetime_ = std::make_shared<const int>(0);
  }
  return lifetime_;
}

void RenderNode::forEachChild(const std::function<void(RenderNode&)>&) {}

std::string RenderNode::location() const {
  return creator_ != nullptr ? creator_->location() : std::string("(a render node)");
}

void RenderNode::layout(const BoxConstraints& constraints, bool parentUsesSize) {
  if (!constraints.isValid()) {
    throw ControlError("Invalid constraints (" + constraints.describe() + ") given to " +
                       location());
  }
  // Recorded even when the layout is skipped, because it decides whether this node is a relayout
  // boundary.
  parentUsesSize_ = parentUsesSize;
  // Skips the work when the node is clean, already has a size and is given equal constraints.
  if (!needsLayout_ && hasSize_ && constraints == constraints_) {
    return;
  }
  constraints_ = constraints;
  performLayout();
  needsLayout_ = false;
}

void RenderNode::layoutAgain() {
  if (!hasSize_ && parent_ != nullptr) {
    return;  // never laid out: its parent lays it out first
  }
  performLayout();
  needsLayout_ = false;
}

void RenderNode::setOffset(Offset offset) {
  if (offset == offset_) {
    return;
  }
  offset_ = offset;
  if (parent_ != nullptr) {
    parent_->markNeedsPaint();
  }
}

void RenderNode::setSize(Size size) {
  const BoxConstraints& c = constraints_;
  if (!size.isFinite() || size.width < c.minWidth - kTolerance ||
      size.width > c.maxWidth + kTolerance || size.height < c.minHeight - kTolerance ||
      size.height > c.maxHeight + kTolerance) {
    throw ControlError("Size " + describe(size) + " outside its constraints (" + c.describe() +
                       ") at " + location() +
                       (size.isFinite() ? "" : ": it was given unbounded space to fill"));
  }
  // A size within tolerance outside the bounds is snapped onto them: a width of max + 1e-7 becomes
  // max.
  const Size constrained = c.constrain(size);
  if (!hasSize_ || constrained != size_) {
    size_ = constrained;
    hasSize_ = true;
    markNeedsPaint();
  }
}

bool RenderNode::isRelayoutBoundary() const {
  // A root, a child whose size its parent ignores, or a child with tight constraints can be laid
  // out again without its parent changing.
  return parent_ == nullptr || !parentUsesSize_ || (hasSize_ && constraints_.isTight());
}

void RenderNode::markNeedsLayout() {
  RenderNode* node = this;
  while (true) {
    // Every node up to the boundary is marked, so each one lays out again when the boundary does.
    node->needsLayout_ = true;
    if (node->isRelayoutBoundary()) {
      break;
    }
    node = node->parent_;
  }
  if (node->owner_ != nullptr) {
    node->owner_->needsLayout(*node);
  }
}

void RenderNode::markNeedsPaint() {
  RenderNode* node = this;
  while (true) {
    node->needsPaint_ = true;
    if (node->repaintBoundary_ || node->parent_ == nullptr) {
      break;
    }
    node = node->parent_;
  }
  // If no boundary is found up to the root, the root ends the climb but is queued only if it is
  // itself a boundary.
  if (node->owner_ != nullptr && node->repaintBoundary_) {
    node->owner_->needsPaint(*node);
  }
}

void RenderNode::setRepaintBoundary(bool on) {
  if (on == repaintBoundary_) {
    return;
  }
  // The parent repaints because this node's picture moves into or out of a layer of its own.
  if (parent_ != nullptr) {
    parent_->markNeedsPaint();
  }
  repaintBoundary_ = on;
  layer_ = on ? std::make_shared<Layer>() : nullptr;
  markNeedsPaint();
}

double RenderNode::minIntrinsicWidth(double height) {
  double w = 0;
  forEachChild([&](RenderNode& c) { w = std::max(w, c.minIntrinsicWidth(height)); });
  return w;
}

double RenderNode::maxIntrinsicWidth(double height) {
  double w = 0;
  forEachChild([&](RenderNode& c) { w = std::max(w, c.maxIntrinsicWidth(height)); });
  return w;
}

double RenderNode::minIntrinsicHeight(double width) {
  double h = 0;
  forEachChild([&](RenderNode& c) { h = std::max(h, c.minIntrinsicHeight(width)); });
  return h;
}

double RenderNode::maxIntrinsicHeight(double width) {
  double h = 0;
  forEachChild([&](RenderNode& c) { h = std::max(h, c.maxIntrinsicHeight(width)); });
  return h;
}

void RenderNode::paint(PaintContext&, Offset) {}

bool RenderNode::hitTest(HitTestResult& result, Offset position) {
  if (!size_.contains(position)) {
    return false;
  }
  // Children are tested before the node itself, so a hit child adds itself first and this node
  // after it, which keeps the result topmost first.
  if (hitTestChildren(result, position) || hitTestSelf(position)) {
    result.add(*this, position);
    return true;
  }
  return false;
}

bool RenderNode::hitTestChildren(HitTestResult& result, Offset position) {
  std::vector<RenderNode*> children;
  forEachChild([&](RenderNode& c) { children.push_back(&c); });
  // Reverse order: the last child painted is on top, so it is tested first.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if ((*it)->hitTest(result, position - (*it)->offset())) {
      return true;
    }
  }
  return false;
}

Offset RenderNode::toWindow(Offset local) const {
  for (const RenderNode* node = this; node != nullptr; node = node->parent_) {
    // Adds the offset of every ancestor, including the root's own.
    local += node->offset_;
  }
  return local;
}

void RenderNode::adoptChild(RenderNode& child) {
  child.parent_ = this;
  // A child adopted into a detached subtree gets its owner later, when that subtree attaches.
  if (owner_ != nullptr) {
    child.attach(*owner_);
  }
  markNeedsLayout();
}

void RenderNode::dropChild(RenderNode& child) {
  if (child.owner_ != nullptr) {
    child.detach();
  }
  child.parent_ = nullptr;
  // The parent lays out and repaints again without the child.
  markNeedsLayout();
  markNeedsPaint();
}

void RenderNode::attach(PipelineOwner& owner) {
  owner_ = &owner;
  // Only the owner orders nodes by depth, so a subtree takes its depths as it is attached, not at
  // every adoption while it is built from the leaves up.
  depth_ = parent_ != nullptr ? parent_->depth_ + 1 : 0;
  // Dirty marks made before attaching found no owner to queue with, so they are queued here.
  if (needsLayout_ && isRelayoutBoundary()) {
    owner.needsLayout(*this);
  }
  if (needsPaint_ && repaintBoundary_) {
    owner.needsPaint(*this);
  }
  forEachChild([&](RenderNode& c) { c.attach(owner); });
}

void RenderNode::detach() {
  if (owner_ != nullptr) {
    owner_->forget(*this);
  }
  owner_ = nullptr;
  forEachChild([](RenderNode& c) { c.detach(); });
}

}  // namespace jw::ui
