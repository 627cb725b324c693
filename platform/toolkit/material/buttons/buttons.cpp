/*
 * Builds the filled, tonal and text buttons through one helper. Each public button passes only its
 * colours and paddings. The helper dims the colours when onPressed is empty, lays out an optional
 * 18-pixel icon and a one-line label in a centred row, and wraps them in an ink surface of radius
 * 20 that is at least 40 by 40.
 */
#include "platform/toolkit/material/buttons/buttons.h"

#include "platform/toolkit/material/ink/ink_surface.h"
#include "platform/toolkit/material/style/state_layers.h"
#include "platform/toolkit/material/theme/theme.h"
#include "platform/toolkit/widgets/widgets.h"

namespace jw::ui {
namespace {

// Colours and horizontal paddings that set the three button kinds apart.
struct Look {
  Color container;
  Color content;
  // Space before the icon (or the label) and after the label.
  double startWithIcon;
  double start;
  double end;
};

Control button(BuildContext& context, const std::string& label, const Control& icon,
               const Callback& onPressed, Look look) {
  const Theme& theme = Theme::of(context);
  // The button is enabled exactly when onPressed holds a function.
  const bool enabled = static_cast<bool>(onPressed);
  Color container = look.container;
  Color content = look.content;
  if (!enabled) {
    content = theme.colors.onSurface.withOpacity(state_layer::disabledContent);
    // A transparent container, as on the text button, stays transparent when disabled.
    if (!container.isTransparent()) {
      container = theme.colors.onSurface.withOpacity(state_layer::disabledContainer);
    }
  }
  std::vector<Control> parts;
  if (icon) {
    parts.push_back(Inherited<IconDefaults>{
        .value = {.size = 18, .color = content},
        .child = SizedBox{.width = 18, .height = 18, .child = Center{.child = icon}}});
  }
  if (!label.empty()) {
    parts.push_back(Text{.text = label,
                         .style = theme.text.labelLarge.merge({.color = content}),
                         .maxLines = 1,
                         .ellipsis = true});
  }
  const bool iconOnly = icon && label.empty();
  // A filled button with an icon and a label pads 16 left and 24 right, and with only a label 24
  // and 24. With only an icon, each side is 11, so 11 + 18 + 11 = 40 meets the minimum width.
  const double start = iconOnly ? 11 : icon ? look.startWithIcon : look.start;
  const double end = iconOnly ? 11 : look.end;
  return ConstrainedBox{
      .constraints = {.minWidth = 40, .minHeight = 40},
      .child =
          InkSurface{
              .container = container,
              .content = content,
              .radius = BorderRadius::all(20),
              .onTap = onPressed,
              .child = Padding{.padding = {.left = start, .top = 10, .right = end, .bottom = 10},
                               .child = Row{.mainAxisAlignment = MainAxisAlignment::center,
                                            .mainAxisSize = MainAxisSize::min,
                                            .spacing = 8,
                                            .children = std::move(parts)}},
          },
  };
}

}  // namespace

Control FilledButton::build(BuildContext& context) const {
  const ColorScheme& c = Theme::of(context).colors;
  return button(context, label, icon, onPressed, {c.primary, c.onPrimary, 16, 24, 24});
}

Control TonalButton::build(BuildContext& context) const {
  const ColorScheme& c = Theme::of(context).colors;
  return button(context, label, icon, onPressed,
                {c.secondaryContainer, c.onSecondaryContainer, 16, 24, 24});
}

Control TextButton::build(BuildContext& context) const {
  const ColorScheme& c = Theme::of(context).colors;
  // No container, and tighter padding: 12 before the icon or label and 16 after the label.
  return button(context, label, icon, onPressed, {Color::transparent(), c.primary, 12, 12, 16});
}

}  // namespace jw::ui
