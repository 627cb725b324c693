#pragma once

#include <vector>

#include "platform/toolkit/rendering/extent_index.h"
#include "platform/toolkit/rendering/lazy_list_builder.h"
#include "platform/toolkit/rendering/render_node.h"
#include "platform/toolkit/rendering/scroll_controller.h"

namespace jw::ui {

// A vertical list that lays out and paints only the rows in view and `cacheExtent` beyond,
// asking its builder for them during layout. Rows take the list's width; their heights are
// measured as they are laid out and estimated before. It needs a bounded height.
class RenderLazyList final : public RenderNode {
 public:
  RenderLazyList() { setRepaintBoundary(true); }
  ~RenderLazyList() override;

  void setBuilder(LazyListBuilder* builder) { builder_ = builder; }
  void setController(ScrollController* controller);
  void release() override { setController(nullptr); }
  void setCacheExtent(double extent);
  // The rows changed: their count, and perhaps their heights.
  void rowsChanged();

  void forEachChild(const std::function<void(RenderNode&)>& visit) override;
  void removeChild(RenderNode& child) override;
  void paint(PaintContext& context, Offset offset) override;
  bool hitTest(HitTestResult& result, Offset position) override;
  // Rows that were laid out by the last layout.
  std::size_t shownRows() const { return shown_.size(); }

  // For the list's builder: a row joins or leaves the list's children.
  void adoptRow(RenderNode& row);
  void dropRow(RenderNode& row);

 protected:
  void performLayout() override;

 private:
  LazyListBuilder* builder_ = nullptr;
  ScrollController* controller_ = nullptr;
  ListenerId listener_ = 0;
  double cacheExtent_ = 250;
  ExtentIndex extents_;
  // The estimate of unmeasured rows is still the first guess.
  bool guessed_ = true;
  std::vector<RenderNode*> shown_;
  std::vector<RenderNode*> adopted_;
};

}  // namespace jw::ui
