#pragma once

#include <vector>

#include "platform/toolkit/widgets/build_context.h"
#include "platform/toolkit/widgets/control.h"

namespace jw::ui {

// A page: its app bar along the top, the body in the room below on the surface, the floating
// buttons side by side at the body's bottom end (16 from its edges and apart), and the page's
// own place for snack bars along the body's bottom edge, so that a page's bars go with it.
struct Scaffold {
  Key key{};
  Control appBar{};
  Control body{};
  std::vector<Control> floatingButtons{};

  Control build(BuildContext& context) const;
};

}  // namespace jw::ui
