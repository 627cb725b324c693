/*
 * A new place lays out the parent again, because the enclosing stack positions this child.
 */
#include "platform/toolkit/rendering/render_positioned.h"

namespace jw::ui {

void RenderPositioned::setPlace(const Place& place) {
  if (!(place == place_)) {
    place_ = place;
    if (parent() != nullptr) {
      parent()->markNeedsLayout();
    }
  }
}

}  // namespace jw::ui
