#pragma once

#include "platform/toolkit/rendering/flex_layout.h"
#include "platform/toolkit/rendering/render_proxy.h"

namespace jw::ui {

// A child of a row or column that takes a share of the room left over: `flex` parts of it,
// filling its share (tight) or up to it (loose). Outside a row or column it is a plain proxy.
class RenderFlexible final : public RenderProxy {
 public:
  int flex() const { return flex_; }
  FlexFit fit() const { return fit_; }
  void setFlex(int flex, FlexFit fit);

 private:
  int flex_ = 1;
  FlexFit fit_ = FlexFit::tight;
};

}  // namespace jw::ui
