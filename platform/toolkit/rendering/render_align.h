#pragma once

#include <optional>

#include "platform/toolkit/foundation/alignment.h"
#include "platform/toolkit/rendering/render_proxy.h"

namespace jw::ui {

// Places its child, laid out loosely, at `alignment` within itself. It is as big as it may be
// along a side, unless that side is unbounded or has a factor: then it is the child's size
// times the factor (1 when unbounded).
class RenderAlign final : public RenderProxy {
 public:
  void setAlignment(Alignment alignment);
  void setFactors(std::optional<double> widthFactor, std::optional<double> heightFactor);

 protected:
  void performLayout() override;

 private:
  Alignment alignment_;
  std::optional<double> widthFactor_;
  std::optional<double> heightFactor_;
};

}  // namespace jw::ui
