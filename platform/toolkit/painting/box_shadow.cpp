/*
 * Bounds a shadow's reach generously: the spread plus twice the blur, plus the larger offset axis,
 * plus one pixel. Negative spread and blur count as zero.
 */
#include "platform/toolkit/painting/box_shadow.h"

#include <algorithm>
#include <cmath>

namespace jw::ui {

double BoxShadow::extent() const {
  return std::max(0.0, spreadRadius) + std::max(0.0, blurRadius) * 2 +
         std::max(std::abs(offset.x), std::abs(offset.y)) + 1;
}

}  // namespace jw::ui
