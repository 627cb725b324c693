#pragma once

#include "platform/toolkit/foundation/alignment.h"
#include "platform/toolkit/rendering/render_proxy.h"

namespace jw::ui {

// Draws its child moved by `translation` and scaled by `scale` about `origin`, without changing
// its layout; hits follow what is drawn.
class RenderTransform final : public RenderProxy {
 public:
  void setTransform(Offset translation, double scale, Alignment origin);
  void paint(PaintContext& context, Offset offset) override;
  bool hitTest(HitTestResult& result, Offset position) override;

 private:
  Offset pivot() const;

  Offset translation_;
  double scale_ = 1;
  Alignment origin_;
};

}  // namespace jw::ui
