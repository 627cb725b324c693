/*
 * Keeps the registered areas under increasing ids. Each step scrolls those whose edge band holds
 * the pointer, by an amount scaled by the depth into the band and by the elapsed seconds.
 */
#include "platform/toolkit/widgets/drag/drag_scroll_areas.h"

#include <algorithm>

namespace jw::ui {

DragScrollAreas::AreaId DragScrollAreas::add(Area area) {
  areas_.emplace_back(nextId_, std::move(area));
  return nextId_++;
}

void DragScrollAreas::remove(AreaId id) {
  std::erase_if(areas_, [id](const auto& entry) { return entry.first == id; });
}

bool DragScrollAreas::step(Offset pointer, double seconds) {
  bool moved = false;
  for (auto& [id, area] : areas_) {
    const std::optional<Rect> place = area.place();
    if (!place || !place->contains(pointer)) {
      continue;
    }
    const bool vertical = area.axis == Axis::vertical;
    const double fromStart = vertical ? pointer.y - place->top : pointer.x - place->left;
    const double toEnd = vertical ? place->bottom - pointer.y : place->right - pointer.x;
    // The band shrinks for small views so the two bands cannot overlap: a 90-pixel view gets 30
    // instead of 48.
    const double band = std::min(kEdgeBand, (vertical ? place->height() : place->width()) / 3);
    double direction = 0;
    double depth = 0;
    if (fromStart < band) {
      direction = -1;
      // Depth runs from 0 at the band's inner edge to 1 at the view's edge. 12 pixels from the top
      // with a band of 48 gives 0.75, which is 900 pixels a second.
      depth = (band - fromStart) / band;
    } else if (toEnd < band) {
      direction = 1;
      depth = (band - toEnd) / band;
    }
    if (direction == 0) {
      continue;
    }
    const double before = area.controller->offset();
    area.controller->scrollBy(direction * kMaxSpeed * depth * seconds);
    // Offsets are compared so that a view already at its limit does not count as moved, which lets
    // the auto-scroll chain end.
    moved = moved || area.controller->offset() != before;
  }
  return moved;
}

}  // namespace jw::ui
