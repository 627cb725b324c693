#pragma once

#include "platform/toolkit/rendering/render_proxy.h"

namespace jw::ui {

// Gives its child the height it would take at most for the width (rows whose children should
// all be as high as the highest).
class RenderIntrinsicHeight final : public RenderProxy {
 protected:
  void performLayout() override;
};

}  // namespace jw::ui
