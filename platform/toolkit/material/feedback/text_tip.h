#pragma once

#include <string>

#include "platform/toolkit/widgets/build_context.h"
#include "platform/toolkit/widgets/control.h"

namespace jw::ui {

// A short text shown under `child` while the mouse rests over it: one line in the body-small
// style on the inverse surface, 24 high with 4 corners. Without a text it is just `child`.
struct TextTip {
  Key key{};
  std::string text{};
  Control child{};

  Control build(BuildContext& context) const;
};

}  // namespace jw::ui
