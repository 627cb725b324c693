#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/engine/raster/bitmap.h"
#include "platform/engine/raster/display_list.h"
#include "platform/engine/raster/geometry.h"
#include "platform/engine/raster/shadow_mask.h"

namespace jw::engine {

// The window's pixels as every back end draws them: display lists painted into a premultiplied
// BGRA buffer of the window's physical size, so that what the headless engine draws is exactly
// what a window shows. Used on the event loop's thread.
class FrameSurface {
 public:
  FrameSurface(int width, int height);

  // A new size (physical pixels): the buffer starts blank, and the next frame is drawn whole
  // whatever its damage.
  void resize(int width, int height);
  // Draws a serialised display list, only within `damage` unless the buffer is blank, and returns
  // the pixels that may have changed (empty when none). Throws std::invalid_argument when the list
  // does not decode; the pixels are then unchanged.
  raster::IRect draw(std::span<const std::uint8_t> displayList, std::optional<raster::IRect> damage,
                     const raster::ReplayContext& context);

  const raster::Bitmap& pixels() const { return pixels_; }
  int framesDrawn() const { return framesDrawn_; }

 private:
  raster::Bitmap pixels_;
  raster::ShadowMaskCache shadows_;
  bool blank_ = true;
  int framesDrawn_ = 0;
};

}  // namespace jw::engine
