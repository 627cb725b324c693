#pragma once

#include "platform/toolkit/widgets/build_context.h"
#include "platform/toolkit/widgets/control.h"

namespace jw::ui {

// A thin line in the outline-variant colour that separates groups of content: across the
// width, `height` high with the 1-unit line in its middle, inset at the ends by `indent` and
// `endIndent`.
struct Divider {
  Key key{};
  double height = 1;
  double indent = 0;
  double endIndent = 0;

  Control build(BuildContext& context) const;
};

}  // namespace jw::ui
