#pragma once

#include <string>

#include "platform/toolkit/foundation/callbacks.h"
#include "platform/toolkit/widgets/basic/icon.h"
#include "platform/toolkit/widgets/build_context.h"
#include "platform/toolkit/widgets/control.h"

namespace jw::ui {

// A floating action button: 56 across with 16 corners, or `small`, 40 with 12 corners; the icon
// on the primary container, raised to level 3 (level 4 under the pointer). `transitionTag`
// names the button for page transitions; two buttons on one page need different tags. `tooltip`,
// when given, shows while the mouse rests on it.
struct FloatingButton {
  Key key{};
  IconGlyph icon{};
  bool small = false;
  std::string transitionTag{};
  std::string tooltip{};
  Callback onPressed{};

  std::unique_ptr<StateBase> createState() const;
};

}  // namespace jw::ui
