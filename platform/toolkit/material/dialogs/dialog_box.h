#pragma once

#include <string>
#include <vector>

#include "platform/toolkit/widgets/build_context.h"
#include "platform/toolkit/widgets/control.h"

namespace jw::ui {

// The box of a modal dialog, shown through showDialog: the `title` in the headline-small style,
// the `content` under it (a `message` in body-medium and on-surface-variant when no content is
// given), and the `actions` in a row at its end, 8 apart. 400 wide (down to 280 in a narrow
// window), 28 corners, on the high surface container (a tonal level 3 without shadow), 24 inside.
struct DialogBox {
  Key key{};
  std::string title{};
  std::string message{};
  Control content{};
  std::vector<Control> actions{};

  Control build(BuildContext& context) const;
};

}  // namespace jw::ui
