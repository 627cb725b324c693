#pragma once

#include "platform/toolkit/rendering/render_proxy.h"

namespace jw::ui {

// Paints its child into a layer of its own: a change inside repaints only this layer, and the
// frame's damage is only where the layer draws.
class RenderRepaintBoundary final : public RenderProxy {
 public:
  RenderRepaintBoundary() { setRepaintBoundary(true); }
};

}  // namespace jw::ui
