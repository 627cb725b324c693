#pragma once

#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/widgets/basic/expanded.h"
#include "platform/toolkit/widgets/build_context.h"

namespace jw::ui {

// Empty space that takes `flex` shares of what a row or column has left.
struct Spacer {
  Key key{};
  int flex = 1;

  Control build(BuildContext&) const { return Expanded{.flex = flex}; }
};

}  // namespace jw::ui
