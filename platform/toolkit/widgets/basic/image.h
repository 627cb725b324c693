#pragma once

#include <cstdint>

#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/rendering/render_image.h"
#include "platform/toolkit/widgets/control.h"

namespace jw::ui {

// An image the engine holds, by handle, in a box of `size` (as far as the room allows).
struct Image {
  Key key{};
  std::uint64_t handle = 0;
  Size size{};

  using Node = RenderImage;
  void updateNode(RenderImage& node) const { node.setImage(handle, size); }
};

}  // namespace jw::ui
