#pragma once

#include "platform/toolkit/rendering/render_multi_child.h"

namespace jw::ui {

// Children side by side in lines, `spacing` apart, starting a new line `runSpacing` below when
// the next one would not fit the width (chips).
class RenderWrap final : public RenderMultiChild {
 public:
  void setSpacing(double spacing, double runSpacing);

  double minIntrinsicWidth(double height) override;
  double maxIntrinsicWidth(double height) override;
  double minIntrinsicHeight(double width) override;
  double maxIntrinsicHeight(double width) override;

 protected:
  void performLayout() override;

 private:
  // Places the children within `width` (when `place`), giving the height they take and the
  // widest line.
  Size arrange(double width, bool place);

  double spacing_ = 0;
  double runSpacing_ = 0;
};

}  // namespace jw::ui
