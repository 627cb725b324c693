#pragma once

#include "platform/toolkit/painting/color.h"

namespace jw::ui {

// A line drawn along every edge of a box, inside its bounds.
struct BorderSide {
  Color color{0xFF000000};
  double width = 1;

  friend constexpr bool operator==(const BorderSide&, const BorderSide&) = default;
};

}  // namespace jw::ui
