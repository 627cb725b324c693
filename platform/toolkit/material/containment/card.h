#pragma once

#include "platform/toolkit/foundation/callbacks.h"
#include "platform/toolkit/widgets/build_context.h"
#include "platform/toolkit/widgets/control.h"

namespace jw::ui {

enum class CardVariant { elevated, filled, outlined };

// A surface holding one item's content, with 12 rounded corners: raised on the low surface
// container with a level-1 shadow, filled with the highest surface container, or outlined on
// the surface. With `onTap` the whole card answers the pointer, its ink clipped to the corners.
struct Card {
  Key key{};
  CardVariant variant = CardVariant::elevated;
  Callback onTap{};
  Control child{};

  Control build(BuildContext& context) const;
};

}  // namespace jw::ui
