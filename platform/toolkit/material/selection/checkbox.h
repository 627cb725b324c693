#pragma once

#include "platform/toolkit/foundation/callbacks.h"
#include "platform/toolkit/widgets/build_context.h"
#include "platform/toolkit/widgets/control.h"

namespace jw::ui {

// A checkbox, 40 across: ticked shows the primary fill with a check; clear, an outline in the
// on-surface-variant colour. A tap calls `onChanged` with the opposite of `value`; without
// `onChanged` it is disabled and drawn faint.
struct Checkbox {
  Key key{};
  bool value = false;
  ValueChanged<bool> onChanged{};

  Control build(BuildContext& context) const;
};

}  // namespace jw::ui
