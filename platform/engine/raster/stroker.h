#pragma once

#include "platform/engine/raster/canvas.h"
#include "platform/engine/raster/path.h"

namespace jw::raster {

// The outline of `path` stroked with `style`, as closed contours that all wind the same way, to
// be filled with the non-zero rule. Curves are cut into lines within `tolerance` (path units).
Path strokeOutline(const Path& path, const StrokeStyle& style, float tolerance);

}  // namespace jw::raster
