#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/toolkit/widgets/basic/icon.h"
#include "platform/toolkit/widgets/control.h"
#include "platform/toolkit/widgets/state.h"

namespace jw::ui {

class TabController;

// One tab of a tab bar: its icon above its label.
struct Tab {
  IconGlyph icon{};
  std::string label{};
};

// A row of tabs that share the width equally, 64 high on the surface, over a hairline: the
// selected tab's icon and label in the primary colour with a bar under them as wide as they are,
// the others in on-surface-variant. Tapping a tab selects it through `controller` (the screen's;
// it must outlive the bar), and the bar follows every change of the controller.
struct TabBar {
  Key key{};
  TabController* controller = nullptr;
  std::vector<Tab> tabs{};

  std::unique_ptr<StateBase> createState() const;
};

}  // namespace jw::ui
