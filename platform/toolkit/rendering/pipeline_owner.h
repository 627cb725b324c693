#pragma once

#include <functional>
#include <vector>

namespace jw::ui {

class RenderNode;

// Keeps the render nodes that must be laid out or painted again and does it, once per frame,
// shallowest first. Tells its user when it first has work, so that a frame is asked for.
// Event loop thread only.
class PipelineOwner {
 public:
  explicit PipelineOwner(std::function<void()> onWork = {}) : onWork_(std::move(onWork)) {}

  void needsLayout(RenderNode& node);
  void needsPaint(RenderNode& node);
  // A node leaves the tree: it is no longer laid out or painted.
  void forget(RenderNode& node);
  bool hasWork() const { return !layout_.empty() || !paint_.empty(); }

  void flushLayout();
  // Repaints the dirty repaint boundaries into their layers.
  void flushPaint();

 private:
  void noteWork();

  std::function<void()> onWork_;
  std::vector<RenderNode*> layout_;
  std::vector<RenderNode*> paint_;
  // The batch flushLayout is laying out, while it does, so that nodes retired meanwhile (by a
  // width-dependent build) are blanked out of it.
  std::vector<RenderNode*>* laying_ = nullptr;
};

}  // namespace jw::ui
