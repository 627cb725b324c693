#pragma once

#include <optional>

#include "platform/toolkit/painting/border_radius.h"
#include "platform/toolkit/painting/color.h"
#include "platform/toolkit/rendering/render_proxy.h"

namespace jw::ui {

// Paints the child, then, while a ring colour is set, the focus indicator around the child's
// box: an outline just outside it that follows its corners. Event loop thread only.
class RenderFocusRing final : public RenderProxy {
 public:
  // The indicator's thickness and its gap to the box.
  static constexpr double kWidth = 3;
  static constexpr double kGap = 2;

  void setRing(std::optional<Color> color, BorderRadius radius);
  void paint(PaintContext& context, Offset offset) override;

 private:
  std::optional<Color> color_;
  BorderRadius radius_;
};

}  // namespace jw::ui
