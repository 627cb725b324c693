#pragma once

#include <cstdint>

#include "platform/toolkit/rendering/render_node.h"

namespace jw::ui {

// An image the engine holds, by its handle, drawn over the whole box; the box is `preferred`
// within the constraints.
class RenderImage final : public RenderNode {
 public:
  void setImage(std::uint64_t handle, Size preferred);
  void paint(PaintContext& context, Offset offset) override;

 protected:
  void performLayout() override;

 private:
  std::uint64_t handle_ = 0;
  Size preferred_;
};

}  // namespace jw::ui
