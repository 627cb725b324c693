#pragma once

#include <vector>

#include "platform/engine/raster/canvas.h"

namespace jw::gallery {

// One band of the gallery page: it draws into [0, width) x [0, height) of the canvas.
struct GallerySection {
  const char* name;
  float height;
  void (*draw)(raster::Canvas& canvas, float width);
};

// The rasteriser's primitives: fills, strokes, clips, transforms, layers, shadows, images, masks.
std::vector<GallerySection> shapeSections();

}  // namespace jw::gallery
