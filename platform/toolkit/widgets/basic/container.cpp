/*
 * Expands a Container into nested controls, each applied only when its option is set, from
 * innermost to outermost: Align, Padding, DecoratedBox, SizedBox, then a Padding for the margin.
 */
#include "platform/toolkit/widgets/basic/container.h"

#include "platform/toolkit/widgets/basic/align.h"
#include "platform/toolkit/widgets/basic/decorated_box.h"
#include "platform/toolkit/widgets/basic/padding.h"
#include "platform/toolkit/widgets/basic/sized_box.h"
#include "platform/toolkit/widgets/make_element.h"

namespace jw::ui {

Control Container::build(BuildContext&) const {
  Control content = child;
  if (alignment) {
    content = Align{.alignment = *alignment, .child = content};
  }
  if (padding != EdgeInsets{}) {
    content = Padding{.padding = padding, .child = content};
  }
  // `color` overrides the decoration's own fill: a decoration with color A and `color` B paints B.
  if (decoration || color) {
    BoxDecoration d = decoration.value_or(BoxDecoration{});
    if (color) {
      d.color = *color;
    }
    content = DecoratedBox{.decoration = d, .child = content};
  }
  if (width || height) {
    content = SizedBox{.width = width, .height = height, .child = content};
  }
  if (margin != EdgeInsets{}) {
    content = Padding{.padding = margin, .child = content};
  }
  // The result is only empty when the child is empty and no option is set; an empty SizedBox is
  // shown then.
  return content.isEmpty() ? Control(SizedBox{}) : content;
}

}  // namespace jw::ui
