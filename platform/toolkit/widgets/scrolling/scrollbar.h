#pragma once

#include <memory>

#include "platform/toolkit/foundation/axis.h"
#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/painting/color.h"
#include "platform/toolkit/rendering/scroll_controller.h"
#include "platform/toolkit/widgets/control.h"
#include "platform/toolkit/widgets/state.h"

namespace jw::ui {

// A thumb along the end edge of a scrolling `child` (the right edge of a vertical view, the
// bottom of a horizontal one) that shows how far it is scrolled and can be dragged; it shows
// only while the content does not fit. A ScrollbarLook above gives its colours and thickness in
// place of its own, and may show it only while the view scrolls or the pointer is over it.
struct Scrollbar {
  Key key{};
  ScrollController* controller = nullptr;
  Axis axis = Axis::vertical;
  Color color{0x66000000};
  double thickness = 6;
  Control child{};

  std::unique_ptr<StateBase> createState() const;
};

}  // namespace jw::ui
