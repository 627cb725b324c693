/*
 * Builds the divider as a box at least 1 high whose padding centres a one-unit decorated line;
 * with height 9, around is 4, leaving 1 for the line.
 */
#include "platform/toolkit/material/containment/divider.h"

#include <algorithm>

#include "platform/toolkit/material/theme/theme.h"
#include "platform/toolkit/widgets/widgets.h"

namespace jw::ui {

Control Divider::build(BuildContext& context) const {
  BoxDecoration line;
  line.color = Theme::of(context).colors.outlineVariant;
  const double around = std::max(0.0, height - 1) / 2;
  return SizedBox{
      .height = std::max(1.0, height),
      .child =
          Padding{.padding = {.left = indent, .top = around, .right = endIndent, .bottom = around},
                  .child = DecoratedBox{.decoration = std::move(line)}},
  };
}

}  // namespace jw::ui
