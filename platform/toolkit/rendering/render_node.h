#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/toolkit/foundation/locatable.h"
#include "platform/toolkit/foundation/offset.h"
#include "platform/toolkit/foundation/pointer_event.h"
#include "platform/toolkit/foundation/rect.h"
#include "platform/toolkit/foundation/size.h"
#include "platform/toolkit/painting/layer.h"
#include "platform/toolkit/rendering/box_constraints.h"
#include "platform/toolkit/rendering/hit_test_result.h"

namespace jw::ui {

class PaintContext;
class PipelineOwner;

// A retained box that lays out and paints. The parent hands it constraints, it picks its size
// within them and lays out its own children; the parent then places it (setOffset). Changes
// mark layout or paint dirty; the marks climb to the nearest node that can be laid out or
// painted again on its own, and the pipeline owner does that once in the next frame.
// Event loop thread only.
class RenderNode {
 public:
  RenderNode() = default;
  RenderNode(const RenderNode&) = delete;
  RenderNode& operator=(const RenderNode&) = delete;
  virtual ~RenderNode();

  RenderNode* parent() const { return parent_; }
  // How many nodes are above it; kept while the node is attached to an owner.
  int depth() const { return depth_; }
  PipelineOwner* owner() const { return owner_; }
  virtual void forEachChild(const std::function<void(RenderNode&)>& visit);
  // Lets go of a child that is leaving the tree.
  virtual void removeChild(RenderNode&) {}

  // Layout. Throws ControlError, naming this node's place, for invalid constraints or a size
  // outside them. `parentUsesSize` false lets this node be laid out again without its parent.
  void layout(const BoxConstraints& constraints, bool parentUsesSize = true);
  const BoxConstraints& constraints() const { return constraints_; }
  const Size& size() const { return size_; }
  bool hasSize() const { return hasSize_; }
  // Where the parent placed this node, in the parent's space. Moving it repaints the parent.
  Offset offset() const { return offset_; }
  void setOffset(Offset offset);
  void markNeedsLayout();
  bool needsLayout() const { return needsLayout_; }

  // The size this node would need, for rows and columns that size by their content.
  virtual double minIntrinsicWidth(double height);
  virtual double maxIntrinsicWidth(double height);
  virtual double minIntrinsicHeight(double width);
  virtual double maxIntrinsicHeight(double width);

  // Painting: draws itself and its children with its top left at `offset`.
  virtual void paint(PaintContext& context, Offset offset);
  void markNeedsPaint();
  bool needsPaint() const { return needsPaint_; }
  // A repaint boundary records into a layer of its own, so that it repaints alone.
  bool isRepaintBoundary() const { return repaintBoundary_; }
  const std::shared_ptr<Layer>& layer() const { return layer_; }

  // Adds the nodes under `position` (in this node's space) to `result`, topmost first; true
  // when this node was hit.
  virtual bool hitTest(HitTestResult& result, Offset position);
  // A node on a pointer's hit path hears its events, in its own space. For a wheel event, true
  // says the node took it and the nodes beneath do not hear it.
  virtual bool handlePointer(const PointerEvent&) { return false; }
  // Expires when the node is destroyed: input routing holds nodes by it.
  std::weak_ptr<const void> lifetime() const;
  // Where a point of this node's space lies in the window, and the other way round.
  Offset toWindow(Offset local) const;
  Offset fromWindow(Offset window) const { return window - toWindow({}); }

  // Where failures say this node is; set by the control that made it.
  void setCreator(const Locatable* creator) { creator_ = creator; }
  std::string location() const;

  // The node leaves the tree for good: it lets go of what others own (controllers it listens
  // to). Called by the control that made it, before anything above it is released.
  virtual void release() {}

  // Tree structure, for node classes: a node adopts its children and drops them again.
  void adoptChild(RenderNode& child);
  void dropChild(RenderNode& child);
  virtual void attach(PipelineOwner& owner);
  virtual void detach();

 protected:
  // Lays out the children and calls setSize(); constraints() are those given. A node is painted
  // again when its size changes or a child moves; what else changes its picture marks paint.
  virtual void performLayout() = 0;
  void setSize(Size size);
  virtual bool hitTestSelf(Offset) { return false; }
  virtual bool hitTestChildren(HitTestResult& result, Offset position);
  void setRepaintBoundary(bool on);
  // Layout and paint again after the constraints are known to be unchanged.
  friend class PipelineOwner;
  friend class PaintContext;
  void layoutAgain();

 private:
  bool isRelayoutBoundary() const;

  RenderNode* parent_ = nullptr;
  PipelineOwner* owner_ = nullptr;
  const Locatable* creator_ = nullptr;
  int depth_ = 0;
  BoxConstraints constraints_;
  Size size_;
  Offset offset_;
  std::shared_ptr<Layer> layer_;
  // Made when first asked for: most nodes are never on a pointer's path.
  mutable std::shared_ptr<const int> lifetime_;
  bool hasSize_ = false;
  bool needsLayout_ = true;
  bool needsPaint_ = true;
  bool parentUsesSize_ = true;
  bool repaintBoundary_ = false;
  bool queuedForLayout_ = false;
  bool queuedForPaint_ = false;
};

}  // namespace jw::ui
