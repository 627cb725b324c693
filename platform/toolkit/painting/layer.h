#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/raster/display_list.h"
#include "platform/toolkit/foundation/rect.h"

namespace jw::ui {

// The scale-then-translate that takes one space into another (axis-aligned, as everything the
// toolkit draws is).
struct Placement {
  double scaleX = 1;
  double scaleY = 1;
  double dx = 0;
  double dy = 0;

  Rect map(const Rect& r) const;
  // This placement followed by `inner` (inner's space is placed within this one's).
  Placement then(const Placement& inner) const;

  friend constexpr bool operator==(const Placement&, const Placement&) = default;
};

// The recorded drawing of one repaint boundary: display-list commands in the boundary's own
// space, the points where other boundaries' layers are drawn within them, and how far its own
// drawing reaches. A Canvas records it; the FrameComposer splices layers into one frame. Event
// loop thread only.
class Layer {
 public:
  struct Child {
    // Where in this layer's bytes the child is drawn.
    std::size_t at;
    std::shared_ptr<const Layer> layer;
    Placement placement;
    // The clip in force where the child is drawn, in this layer's space.
    Rect clip;
  };

  const raster::DisplayList& commands() const { return commands_; }
  const std::vector<Child>& children() const { return children_; }
  // What this layer draws itself, in its space, without its children.
  const Rect& ownBounds() const { return ownBounds_; }
  // Recorded anew since the frame composer last drew it.
  bool isFresh() const { return fresh_; }

 private:
  friend class Canvas;
  friend class FrameComposer;

  raster::DisplayList commands_;
  std::vector<Child> children_;
  Rect ownBounds_;
  // Set by the canvas, cleared by the composer.
  mutable bool fresh_ = true;
  // Where the layer and its children reached in the window at the last composed frame.
  mutable std::optional<Rect> composedBounds_;
};

}  // namespace jw::ui
