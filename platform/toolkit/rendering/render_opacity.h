#pragma once

#include "platform/toolkit/rendering/render_proxy.h"

namespace jw::ui {

// Draws its child at `opacity`, from 0 (not drawn) to 1.
class RenderOpacity final : public RenderProxy {
 public:
  void setOpacity(double opacity);
  void paint(PaintContext& context, Offset offset) override;

 private:
  double opacity_ = 1;
};

}  // namespace jw::ui
