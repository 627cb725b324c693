#pragma once

#include <optional>

#include "platform/toolkit/painting/color.h"
#include "platform/toolkit/rendering/render_proxy.h"

namespace jw::ui {

// Paints a surface's state layer over its whole box and the ink ripple of a press, a circle
// around where it began, then the child on top. Clipping to the surface's shape is its
// parent's. Event loop thread only.
class RenderInk final : public RenderProxy {
 public:
  struct Ripple {
    Offset centre;
    double radius = 0;
    Color color;
    friend bool operator==(const Ripple&, const Ripple&) = default;
  };

  void setInk(Color stateLayer, std::optional<Ripple> ripple);
  void paint(PaintContext& context, Offset offset) override;

 private:
  Color stateLayer_ = Color::transparent();
  std::optional<Ripple> ripple_;
};

}  // namespace jw::ui
