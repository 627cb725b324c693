#pragma once

#include "platform/toolkit/foundation/axis.h"
#include "platform/toolkit/rendering/render_proxy.h"
#include "platform/toolkit/rendering/scroll_controller.h"

namespace jw::ui {

// Shows a part of a child that may be longer than itself along `axis`: the child is laid out
// without a limit that way, drawn moved by the controller's offset and clipped.
class RenderScrollViewport final : public RenderProxy {
 public:
  RenderScrollViewport() { setRepaintBoundary(true); }
  ~RenderScrollViewport() override;

  void setAxis(Axis axis);
  void setController(ScrollController* controller);
  void release() override { setController(nullptr); }
  void paint(PaintContext& context, Offset offset) override;
  bool hitTest(HitTestResult& result, Offset position) override;

 protected:
  void performLayout() override;
  // The whole view takes the wheel, not only where the content draws.
  bool hitTestSelf(Offset) override { return true; }

 private:
  Axis axis_ = Axis::vertical;
  ScrollController* controller_ = nullptr;
  ListenerId listener_ = 0;
};

}  // namespace jw::ui
