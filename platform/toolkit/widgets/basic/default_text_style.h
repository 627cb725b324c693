#pragma once

#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/painting/text_style.h"
#include "platform/toolkit/widgets/build_context.h"
#include "platform/toolkit/widgets/control.h"
#include "platform/toolkit/widgets/inherited.h"

namespace jw::ui {

// The style texts below take unless they say otherwise; it is laid over the one above it.
struct DefaultTextStyle {
  Key key{};
  TextStyle style{};
  Control child{};

  // The style in force at `context` (what every DefaultTextStyle above sets).
  static TextStyle of(BuildContext& context) {
    const TextStyle* found = context.maybeInherited<TextStyle>();
    return found != nullptr ? *found : TextStyle{};
  }

  Control build(BuildContext& context) const {
    return Inherited<TextStyle>{.value = of(context).merge(style), .child = child};
  }
};

}  // namespace jw::ui
