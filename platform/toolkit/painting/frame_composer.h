#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/raster/geometry.h"
#include "platform/toolkit/painting/layer.h"

namespace jw::ui {

// One frame for the engine: the display list's bytes and the pixels they change.
struct ComposedFrame {
  std::vector<std::uint8_t> displayList;
  // Physical pixels that differ from the previous frame; none: the whole window.
  std::optional<raster::IRect> damage;
};

// Splices a tree of layers into one display list, each child drawn at its place in its parent,
// and works out what changed since the previous frame: where the layers recorded anew reach now
// and reached before. The root layer's space is the window's, in physical pixels.
class FrameComposer {
 public:
  // The frame of `root`; nullopt when no layer changed and `whole` is false. `whole` asks for a
  // frame that draws everything (the first, or after a resize).
  std::optional<ComposedFrame> compose(const Layer& root, bool whole);

 private:
  Rect emit(const Layer& layer, const Placement& placement, const Rect& clip, bool withinFresh);

  std::vector<std::uint8_t> out_;
  Rect damage_;
  bool anyFresh_ = false;
};

}  // namespace jw::ui
