#pragma once

#include <string>
#include <vector>

#include "platform/toolkit/widgets/build_context.h"
#include "platform/toolkit/widgets/control.h"

namespace jw::ui {

// The bar at the top of a page, 64 high on the surface: a leading control (a back arrow), the
// title in the title-large style (cut with an ellipsis), the action buttons at its end, and
// below them an optional `bottom` control (a tab bar) with its own height.
struct AppBar {
  Key key{};
  Control leading{};
  std::string title{};
  std::vector<Control> actions{};
  Control bottom{};

  Control build(BuildContext& context) const;
};

}  // namespace jw::ui
