#pragma once

#include <optional>
#include <string>

#include "platform/toolkit/foundation/callbacks.h"
#include "platform/toolkit/painting/color.h"
#include "platform/toolkit/widgets/basic/icon.h"
#include "platform/toolkit/widgets/build_context.h"
#include "platform/toolkit/widgets/control.h"

namespace jw::ui {

// A round button showing one icon in the on-surface-variant colour (or `color`): 40 across
// with a 24 icon, or, `compact`, 32 across with a 20 icon for dense rows. Without `onPressed`
// it is disabled and drawn faint. `tooltip`, when given, shows while the mouse rests on it.
struct IconButton {
  Key key{};
  IconGlyph icon{};
  std::optional<Color> color{};
  bool compact = false;
  std::string tooltip{};
  Callback onPressed{};

  Control build(BuildContext& context) const;
};

}  // namespace jw::ui
