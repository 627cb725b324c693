#pragma once

#include <optional>

#include "platform/toolkit/painting/color.h"

namespace jw::ui {

// The size and colour icons take where they do not say; provided as inherited data
// (Inherited<IconDefaults>) by themes.
struct IconDefaults {
  double size = 24;
  Color color{0xFF000000};

  friend bool operator==(const IconDefaults&, const IconDefaults&) = default;
};

}  // namespace jw::ui
