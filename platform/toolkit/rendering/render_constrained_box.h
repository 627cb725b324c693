#pragma once

#include "platform/toolkit/rendering/render_proxy.h"

namespace jw::ui {

// Lays its child out within `additional` as far as its own constraints allow (sized boxes,
// minimum and maximum sizes).
class RenderConstrainedBox final : public RenderProxy {
 public:
  void setAdditional(const BoxConstraints& additional);

  double minIntrinsicWidth(double height) override;
  double maxIntrinsicWidth(double height) override;
  double minIntrinsicHeight(double width) override;
  double maxIntrinsicHeight(double width) override;

 protected:
  void performLayout() override;

 private:
  BoxConstraints additional_;
};

}  // namespace jw::ui
