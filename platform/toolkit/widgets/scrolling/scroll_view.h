#pragma once

#include <memory>

#include "platform/toolkit/foundation/axis.h"
#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/rendering/scroll_controller.h"
#include "platform/toolkit/widgets/control.h"
#include "platform/toolkit/widgets/state.h"

namespace jw::ui {

// Shows `child`, which may be longer than the room given along `axis`, scrolled by the wheel,
// with a scroll bar to drag when it does not fit. `controller` is the screen's own, when it
// wants to read or move the offset; otherwise the view keeps one.
struct ScrollView {
  Key key{};
  Axis axis = Axis::vertical;
  ScrollController* controller = nullptr;
  bool scrollbar = true;
  Control child{};

  std::unique_ptr<StateBase> createState() const;
};

}  // namespace jw::ui
