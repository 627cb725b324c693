#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/engine/raster/bitmap.h"
#include "platform/engine/raster/geometry.h"

namespace jw::raster {

// The open opacity layers of one canvas over its target bitmap, innermost last. Used by the
// canvas's own thread only.
//
// A layer takes pixels only once something is drawn into it, and on closing blends down only
// the rectangle that was drawn; the pixels of closed layers are kept for the layers opened after
// them, so deep nesting costs the drawn area rather than whole layers.
class LayerStack {
 public:
  explicit LayerStack(Bitmap& target);

  // Opens a transparent layer over `bounds` (device pixels, within the target), to be blended
  // at `opacity` (0 to 255) onto what lies below when it closes.
  void push(const IRect& bounds, std::uint32_t opacity);
  // Blends the innermost layer onto what lies below it and closes it. Needs an open layer.
  void pop();
  bool empty() const { return layers_.empty(); }

  // Pixels (x, y) to (x + count - 1, y) of the innermost layer, or of the target when none is
  // open, for drawing; they must lie within its bounds.
  std::uint32_t* row(int y, int x, int count) {
    return layers_.empty() ? target_.row(y) + x : layerRow(y, x, count);
  }

 private:
  struct Free {
    void operator()(std::uint32_t* p) const { std::free(p); }
  };
  // Zeroed by the system, so that the pages of a large layer are only touched where it is
  // drawn.
  struct Pixels {
    std::unique_ptr<std::uint32_t, Free> data;
    std::size_t size = 0;
  };
  struct Layer {
    IRect bounds;
    std::uint32_t opacity;
    // None until the first drawing; then at least bounds.width() * bounds.height() pixels.
    Pixels pixels;
    // What was drawn so far.
    IRect drawn;
  };

  std::uint32_t* layerRow(int y, int x, int count);
  // At least `count` transparent pixels, from the spares when one is large enough.
  Pixels take(std::size_t count);
  // Clears what `layer` drew and keeps its pixels for later layers.
  void recycle(Layer& layer);

  Bitmap& target_;
  std::vector<Layer> layers_;
  // Pixels of closed layers, every one transparent.
  std::vector<Pixels> spares_;
};

}  // namespace jw::raster
