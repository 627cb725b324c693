#pragma once

#include "platform/toolkit/painting/border_radius.h"
#include "platform/toolkit/rendering/render_proxy.h"

namespace jw::ui {

// Shows its child only within its own bounds, with rounded corners when given; hits outside
// them do not reach the child.
class RenderClip final : public RenderProxy {
 public:
  void setRadius(const BorderRadius& radius);
  void paint(PaintContext& context, Offset offset) override;
  bool hitTest(HitTestResult& result, Offset position) override;

 private:
  BorderRadius radius_;
};

}  // namespace jw::ui
