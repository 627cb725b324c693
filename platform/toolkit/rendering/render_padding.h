/*
 * Declares a proxy that insets its one child; a different padding lays it out again, and its
 * intrinsic sizes include the insets.
 */
#pragma once

#include "platform/toolkit/foundation/edge_insets.h"
#include "platform/toolkit/rendering/render_proxy.h"

namespace jw::ui {

// Insets its child by `padding` on each side.
class RenderPadding final : public RenderProxy {
 public:
  void setPadding(const EdgeInsets& padding);

  double minIntrinsicWidth(double height) override;
  double maxIntrinsicWidth(double height) override;
  double minIntrinsicHeight(double width) override;
  double maxIntrinsicHeight(double width) override;

 protected:
  void performLayout() override;

 private:
  // setPadding compares against this value, so setting an equal padding does nothing.
  EdgeInsets padding_;
};

}  // namespace jw::ui
