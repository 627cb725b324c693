#pragma once

#include "platform/toolkit/foundation/axis.h"
#include "platform/toolkit/rendering/flex_layout.h"
#include "platform/toolkit/rendering/render_multi_child.h"

namespace jw::ui {

// A row (horizontal) or column (vertical): fixed children take the room they need, `spacing`
// apart, and flexible ones (RenderFlexible) share what is left by their flex. Throws
// ControlError for a flexible child in a direction without bounds, and for stretching across an
// unbounded side.
class RenderFlex final : public RenderMultiChild {
 public:
  struct Options {
    Axis direction = Axis::horizontal;
    MainAxisAlignment mainAxisAlignment = MainAxisAlignment::start;
    CrossAxisAlignment crossAxisAlignment = CrossAxisAlignment::center;
    MainAxisSize mainAxisSize = MainAxisSize::max;
    double spacing = 0;

    friend bool operator==(const Options&, const Options&) = default;
  };

  void setOptions(const Options& options);

  double minIntrinsicWidth(double height) override;
  double maxIntrinsicWidth(double height) override;
  double minIntrinsicHeight(double width) override;
  double maxIntrinsicHeight(double width) override;

 protected:
  void performLayout() override;

 private:
  // Along the direction: the sum of the children's (fixed ones by their own size, flexible ones
  // by the largest size per flex); across: the largest.
  double intrinsic(Axis axis, bool max, double extent);

  Options options_;
};

}  // namespace jw::ui
