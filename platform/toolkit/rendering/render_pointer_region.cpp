/*
 * Passes pointer events to onPointer; without a handler, an event counts as not handled.
 */
#include "platform/toolkit/rendering/render_pointer_region.h"

namespace jw::ui {

bool RenderPointerRegion::handlePointer(const PointerEvent& event) {
  return handlers_.onPointer ? handlers_.onPointer(event) : false;
}

}  // namespace jw::ui
