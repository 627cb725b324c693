#pragma once

#include "platform/toolkit/painting/color.h"
#include "platform/toolkit/rendering/render_node.h"

namespace jw::ui {

// Paints an arc of a ring filling its box, over an optional track. Angles in turns, clockwise
// from the top. Event loop thread only.
class RenderProgressRing final : public RenderNode {
 public:
  struct Arc {
    double start = 0;
    double sweep = 0;
    double strokeWidth = 4;
    Color color;
    Color track = Color::transparent();
    friend bool operator==(const Arc&, const Arc&) = default;
  };

  void setArc(const Arc& arc);
  void paint(PaintContext& context, Offset offset) override;

 protected:
  void performLayout() override;

 private:
  Arc arc_;
};

}  // namespace jw::ui
