#pragma once

#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/widgets/basic/align.h"
#include "platform/toolkit/widgets/build_context.h"

namespace jw::ui {

// `child` in the middle of the room it gets.
struct Center {
  Key key{};
  Control child{};

  Control build(BuildContext&) const { return Align{.child = child}; }
};

}  // namespace jw::ui
