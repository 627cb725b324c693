#pragma once

#include "platform/toolkit/painting/color.h"
#include "platform/toolkit/rendering/render_proxy.h"

namespace jw::ui {

// The root: the window's logical size, its child filling it; it paints in physical pixels, its
// layer the window's, scaled by the device-pixel ratio, over `background`.
class RenderView final : public RenderProxy {
 public:
  RenderView() { setRepaintBoundary(true); }

  void setWindow(Size logicalSize, double devicePixelRatio);
  Size logicalSize() const { return logicalSize_; }
  double devicePixelRatio() const { return ratio_; }
  void setBackground(Color color);

  // Lays the tree out (its constraints are the window's).
  void layOutWindow();
  void paint(PaintContext& context, Offset offset) override;
  bool hitTestWindow(HitTestResult& result, Offset logical);

 private:
  Size logicalSize_;
  double ratio_ = 1;
  Color background_{0xFFFFFFFF};
};

}  // namespace jw::ui
