#pragma once

#include <string>
#include <vector>

#include "platform/toolkit/widgets/build_context.h"
#include "platform/toolkit/widgets/control.h"

namespace jotwell {

// A page pushed over the home screen: an app bar with a back arrow (a back request to the
// navigator), the title and the actions, and the body in the room below it, on the surface.
struct PageFrame {
  jw::ui::Key key{};
  std::string title{};
  std::vector<jw::ui::Control> actions{};
  jw::ui::Control body{};

  jw::ui::Control build(jw::ui::BuildContext& context) const;
};

}  // namespace jotwell
