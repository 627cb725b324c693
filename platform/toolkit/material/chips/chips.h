#pragma once

#include <string>

#include "platform/toolkit/foundation/callbacks.h"
#include "platform/toolkit/widgets/build_context.h"
#include "platform/toolkit/widgets/control.h"

namespace jw::ui {

// Material's chips: 32 high with 8 corners, the label in the label-large style.

// One choice of a set: outlined when not chosen; chosen, on the secondary container with a
// check before the label. A tap calls `onSelected` with the opposite of `selected`.
struct ChoiceChip {
  Key key{};
  std::string label{};
  bool selected = false;
  ValueChanged<bool> onSelected{};

  Control build(BuildContext& context) const;
};

// An entry the user gave (a tag), outlined, with a delete control after the label that calls
// `onDeleted`.
struct InputChip {
  Key key{};
  std::string label{};
  Callback onDeleted{};

  Control build(BuildContext& context) const;
};

}  // namespace jw::ui
