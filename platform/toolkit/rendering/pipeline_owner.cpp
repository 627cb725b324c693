/*
 * Queues render nodes that need layout or paint and processes them in batches sorted shallowest
 * first. Per-node queued flags keep a node from being queued twice, forget drops a retired node
 * from both queues and from the batch in progress, and flushLayout repeats until layout queues no
 * more nodes; flushPaint then records dirty repaint boundaries again.
 */
#include "platform/toolkit/rendering/pipeline_owner.h"

#include <algorithm>

#include "platform/toolkit/rendering/paint_context.h"
#include "platform/toolkit/rendering/render_node.h"

namespace jw::ui {
namespace {

void byDepth(std::vector<RenderNode*>& nodes) {
  // stable_sort keeps queue order among nodes of equal depth; shallowest first lets a child laid
  // out by its parent's pass be skipped by the needsLayout check.
  std::stable_sort(nodes.begin(), nodes.end(), [](const RenderNode* a, const RenderNode* b) {
    return a->depth() < b->depth();
  });
}

}  // namespace

void PipelineOwner::noteWork() {
  if (onWork_) {
    onWork_();
  }
}

void PipelineOwner::needsLayout(RenderNode& node) {
  if (!node.queuedForLayout_) {
    node.queuedForLayout_ = true;
    layout_.push_back(&node);
    noteWork();
  }
}

void PipelineOwner::needsPaint(RenderNode& node) {
  if (!node.queuedForPaint_) {
    node.queuedForPaint_ = true;
    paint_.push_back(&node);
    noteWork();
  }
}

void PipelineOwner::forget(RenderNode& node) {
  if (node.queuedForLayout_) {
    std::erase(layout_, &node);
    node.queuedForLayout_ = false;
  }
  // A layout that builds (a width-dependent build) may retire nodes of the batch being laid out.
  if (laying_ != nullptr) {
    // Entries are nulled rather than erased so the loop over the batch keeps valid iterators.
    std::ranges::replace(*laying_, &node, nullptr);
  }
  if (node.queuedForPaint_) {
    std::erase(paint_, &node);
    node.queuedForPaint_ = false;
  }
}

void PipelineOwner::flushLayout() {
  while (!layout_.empty()) {
    std::vector<RenderNode*> nodes;
    // Swapping out the queue lets layout queue new nodes into a fresh layout_, which the outer
    // loop takes as the next batch.
    nodes.swap(layout_);
    byDepth(nodes);
    for (RenderNode* node : nodes) {
      // Flags are cleared before laying out so a node dirtied again during this batch can be
      // queued again.
      node->queuedForLayout_ = false;
    }
    // The guard points laying_ at this batch and resets it to null on scope exit, also when an
    // exception unwinds, so forget never touches a batch that is gone.
    const struct Laying {
      Laying(std::vector<RenderNode*>*& slot, std::vector<RenderNode*>& batch) : slot(slot) {
        slot = &batch;
      }
      ~Laying() { slot = nullptr; }
      std::vector<RenderNode*>*& slot;
    } now{laying_, nodes};
    for (RenderNode* node : nodes) {
      // Nulls are retired nodes; nodes already laid out or now under another owner are skipped.
      if (node != nullptr && node->needsLayout() && node->owner() == this) {
        node->layoutAgain();
      }
    }
  }
}

void PipelineOwner::flushPaint() {
  std::vector<RenderNode*> nodes;
  nodes.swap(paint_);
  byDepth(nodes);
  for (RenderNode* node : nodes) {
    node->queuedForPaint_ = false;
  }
  for (RenderNode* node : nodes) {
    // Only repaint boundaries own a layer to record; other queued nodes are dropped here.
    if (node->needsPaint() && node->owner() == this && node->isRepaintBoundary()) {
      PaintContext::repaint(*node);
    }
  }
}

}  // namespace jw::ui
