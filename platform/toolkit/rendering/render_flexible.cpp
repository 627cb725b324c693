/*
 * Clamps flex at zero. On a change it relays out both itself and its parent, whose shares depend
 * on the flex.
 */
#include "platform/toolkit/rendering/render_flexible.h"

#include <algorithm>

namespace jw::ui {

void RenderFlexible::setFlex(int flex, FlexFit fit) {
  flex = std::max(0, flex);
  if (flex != flex_ || fit != fit_) {
    flex_ = flex;
    fit_ = fit;
    if (parent() != nullptr) {
      parent()->markNeedsLayout();
    }
    markNeedsLayout();
  }
}

}  // namespace jw::ui
