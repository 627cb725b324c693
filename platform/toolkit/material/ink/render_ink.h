#pragma once

#include <optional>

#include "platform/toolkit/painting/border_radius.h"
#include "platform/toolkit/painting/color.h"
#include "platform/toolkit/rendering/render_proxy.h"

namespace jw::ui {

// Paints a surface's state layer over its whole box and the ink ripple of a press, a circle
// around where it began, both clipped to the surface's rounded shape, then the child on top.
// The child is not clipped: it lies within the surface, and a clip would cost every surface a
// coverage mask for each frame it is drawn in. It paints into a layer of its own, so that a
// hover or press repaints the surface alone. Event loop thread only.
class RenderInk final : public RenderProxy {
 public:
  RenderInk() { setRepaintBoundary(true); }

  struct Ripple {
    Offset centre;
    double radius = 0;
    Color color;
    friend bool operator==(const Ripple&, const Ripple&) = default;
  };

  void setInk(Color stateLayer, std::optional<Ripple> ripple, const BorderRadius& radius);
  void paint(PaintContext& context, Offset offset) override;

 private:
  Color stateLayer_ = Color::transparent();
  std::optional<Ripple> ripple_;
  BorderRadius radius_;
};

}  // namespace jw::ui
