#pragma once

#include <memory>
#include <vector>

#include "platform/toolkit/widgets/control.h"
#include "platform/toolkit/widgets/state.h"

namespace jw::ui {

class TabController;

// The body of the selected tab: `views[controller->index()]`, filling the room given. Only the
// selected view is built; the views do not swipe, so the tab changes through the controller
// alone (its tab bar). A view that is left is released and built afresh when it comes back.
struct TabViews {
  Key key{};
  TabController* controller = nullptr;
  std::vector<Control> views{};

  std::unique_ptr<StateBase> createState() const;
};

}  // namespace jw::ui
