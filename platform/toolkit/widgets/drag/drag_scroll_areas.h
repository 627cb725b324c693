#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/toolkit/foundation/axis.h"
#include "platform/toolkit/foundation/offset.h"
#include "platform/toolkit/foundation/rect.h"
#include "platform/toolkit/rendering/scroll_controller.h"

namespace jw::ui {

// The scrolling views of a window, as a drag sees them: a drag held near the start or the end of
// a view scrolls it that way, faster the nearer the pointer is to the edge. Event loop only.
class DragScrollAreas {
 public:
  struct Area {
    ScrollController* controller = nullptr;
    Axis axis = Axis::vertical;
    // Where the view is in the window; none while it is not laid out.
    std::function<std::optional<Rect>()> place;
  };
  using AreaId = std::uint64_t;

  // How near an edge the pointer must be, and how fast the view then scrolls at most.
  static constexpr double kEdgeBand = 48;
  static constexpr double kMaxSpeed = 1200;  // logical pixels a second

  AreaId add(Area area);
  void remove(AreaId id);

  // Scrolls every view under `pointer` whose edge band it is in, by what `seconds` at the
  // pointer's speed give; true when one of them moved.
  bool step(Offset pointer, double seconds);

 private:
  std::vector<std::pair<AreaId, Area>> areas_;
  AreaId nextId_ = 1;
};

}  // namespace jw::ui
