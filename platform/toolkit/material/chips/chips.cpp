#include "platform/toolkit/material/chips/chips.h"

#include "platform/toolkit/material/ink/ink_surface.h"
#include "platform/toolkit/material/theme/theme.h"
#include "platform/toolkit/widgets/widgets.h"

namespace jw::ui {
namespace {

// Shared label style for both chips: one line, ellipsized, in label-large with the given colour.
Control chipLabel(const Theme& theme, const std::string& label, Color color) {
  return Text{.text = label,
              .style = theme.text.labelLarge.merge({.color = color}),
              .maxLines = 1,
              .ellipsis = true};
}

}  // namespace

// Builds Material chips 32 high. ChoiceChip is a tappable ink surface, outlined when unselected
// and filled with a check when selected. InputChip is an outlined box in which only the delete
// target is tappable. Neither chip keeps state: the selection shown comes from `selected`, and the
// owner must rebuild with the new value.
Control ChoiceChip::build(BuildContext& context) const {
  const Theme& theme = Theme::of(context);
  const ColorScheme& c = theme.colors;
  // One content colour is shared by the check, the label and the ink.
  const Color content = selected ? c.onSecondaryContainer : c.onSurfaceVariant;
  std::vector<Control> parts;
  if (selected) {
    parts.push_back(RawIcon{.icon = icons::check, .size = 18, .color = content});
  }
  parts.push_back(chipLabel(theme, label, content));
  Callback toggle;
  // Without onSelected, toggle stays empty and the surface gets no tap handler. Otherwise the
  // lambda captures the build-time `selected`, so a tap always reports its opposite.
  if (onSelected) {
    toggle = [onSelected = onSelected, selected = selected] { onSelected(!selected); };
  }
  return SizedBox{
      .height = 32,
      .child =
          InkSurface{
              .container = selected ? c.secondaryContainer : Color::transparent(),
              .content = content,
              .radius = BorderRadius::all(8),
              .border = selected ? std::nullopt : std::optional(BorderSide{c.outlineVariant, 1}),
              .onTap = std::move(toggle),
              .child = Padding{.padding = {.left = selected ? 8.0 : 16.0, .right = 16},
                               .child = Row{.mainAxisSize = MainAxisSize::min,
                                            .spacing = 8,
                                            .children = std::move(parts)}},
          },
  };
}

// The outline comes from a DecoratedBox rather than the ink surface, so the label area has no tap.
// Only the 24 by 24 delete target, round with radius 12 and an 18 close icon, calls onDeleted. The
// right padding of 4 keeps that target near the edge.
Control InputChip::build(BuildContext& context) const {
  const Theme& theme = Theme::of(context);
  const ColorScheme& c = theme.colors;
  BoxDecoration outline;
  outline.border = BorderSide{c.outlineVariant, 1};
  outline.borderRadius = BorderRadius::all(8);
  return SizedBox{
      .height = 32,
      .child =
          DecoratedBox{
              .decoration = std::move(outline),
              .child =
                  Padding{.padding = {.left = 12, .right = 4},
                          .child =
                              Row{.mainAxisSize = MainAxisSize::min,
                                  .spacing = 4,
                                  .children = {chipLabel(theme, label, c.onSurfaceVariant),
                                               SizedBox{.width = 24,
                                                        .height = 24,
                                                        .child = InkSurface{.content =
                                                                                c.onSurfaceVariant,
                                                                            .radius =
                                                                                BorderRadius::all(
                                                                                    12),
                                                                            .onTap = onDeleted,
                                                                            .child =
                                                                                Center{.child =
                                                                                           RawIcon{
                                                                                               .icon = icons::close, .size = 18, .color = c.onSurfaceVariant}}}}}}},
          },
  };
}

}  // namespace jw::ui
