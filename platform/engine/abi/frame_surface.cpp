/*
 * Keeps the window's pixel buffer and paints decoded display lists into it, either whole or within
 * a damage rectangle. The blank_ flag links resize() to draw(): after construction or a new size,
 * the next draw paints everything.
 */
#include "platform/engine/abi/frame_surface.h"

#include <stdexcept>
#include <string>

namespace jw::engine {

FrameSurface::FrameSurface(int width, int height) : pixels_(width, height) {}

void FrameSurface::resize(int width, int height) {
  // The same size keeps both the pixels and blank_, so drawing only within damage keeps working.
  if (width == pixels_.width() && height == pixels_.height()) {
    return;
  }
  pixels_ = raster::Bitmap(width, height);
  blank_ = true;
}

raster::IRect FrameSurface::draw(std::span<const std::uint8_t> displayList,
                                 std::optional<raster::IRect> damage,
                                 const raster::ReplayContext& given) {
  raster::ReplayContext context = given;
  context.shadows = &shadows_;
  std::string error;
  const std::optional<raster::DisplayList> list =
      raster::DisplayList::fromBytes(displayList, error);
  if (!list) {
    throw std::invalid_argument("the display list does not decode: " + error);
  }
  raster::IRect changed{};
  if (!damage || blank_) {
    list->paint(pixels_, context);
    changed = pixels_.bounds();
  } else if (const raster::IRect area = damage->intersected(pixels_.bounds()); !area.isEmpty()) {
    list->repaint(pixels_, area, context);
    changed = area;
  }
  blank_ = false;
  ++framesDrawn_;
  return changed;
}

}  // namespace jw::engine
