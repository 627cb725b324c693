#pragma once

#include <functional>

#include "platform/toolkit/painting/color.h"
#include "platform/toolkit/widgets/build_context.h"
#include "platform/toolkit/widgets/control.h"

namespace jw::ui {

// What a pushed page shows and how it sits over the pages below.
struct Route {
  std::function<Control(BuildContext&)> builder{};
  // An opaque page hides those below; a translucent one (a dialog, a menu) shows them under
  // its barrier.
  bool opaque = true;
  // Under a translucent page: the colour over the pages below, and whether a press on it pops
  // the page without a value.
  Color barrierColor = Color::transparent();
  bool barrierDismissible = false;
};

}  // namespace jw::ui
