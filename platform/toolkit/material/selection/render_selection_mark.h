#pragma once

#include "platform/toolkit/painting/color.h"
#include "platform/toolkit/rendering/render_node.h"

namespace jw::ui {

// Paints a checkbox (an 18 box with 2 corners: outlined when clear, filled with a check mark
// when ticked) or a radio mark (a 20 ring with a 10 dot when selected), centred in its box.
// Event loop thread only.
class RenderSelectionMark final : public RenderNode {
 public:
  struct Look {
    bool radio = false;
    bool selected = false;
    Color mark;    // the outline, the fill or the ring and dot
    Color onMark;  // the check mark on the fill
    friend bool operator==(const Look&, const Look&) = default;
  };

  void setLook(const Look& look);
  void paint(PaintContext& context, Offset offset) override;

 protected:
  void performLayout() override;

 private:
  Look look_;
};

}  // namespace jw::ui
