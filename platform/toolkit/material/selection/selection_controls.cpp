/*
 * Builds the checkbox and the radio row from one shared painted mark. `SelectionMark` is a leaf
 * control that pushes its look into a RenderSelectionMark on each update. `lookOf` picks the
 * look's colours from the scheme and the selected and enabled flags. Both public builders wrap the
 * mark in an ink surface. Its tap, when there is one, reports the new value.
 */
#include "platform/toolkit/material/ink/ink_surface.h"
#include "platform/toolkit/material/selection/checkbox.h"
#include "platform/toolkit/material/selection/radio_row.h"
#include "platform/toolkit/material/selection/render_selection_mark.h"
#include "platform/toolkit/material/style/state_layers.h"
#include "platform/toolkit/material/theme/theme.h"
#include "platform/toolkit/widgets/widgets.h"

namespace jw::ui {
namespace {

struct SelectionMark {
  Key key{};
  RenderSelectionMark::Look look{};

  using Node = RenderSelectionMark;
  // Only the look passes to the node; its setter skips the repaint when nothing changed.
  void updateNode(RenderSelectionMark& node) const { node.setLook(look); }
};

// Disabled wins over selected: a disabled mark is faint on-surface whatever its value. When
// enabled, a selected mark is primary and a clear one is on-surface-variant.
RenderSelectionMark::Look lookOf(const ColorScheme& c, bool radio, bool selected, bool enabled) {
  const Color faint = c.onSurface.withOpacity(state_layer::disabledContent);
  return {.radio = radio,
          .selected = selected,
          .mark = !enabled   ? faint
                  : selected ? c.primary
                             : c.onSurfaceVariant,
          .onMark = enabled ? c.onPrimary : c.surface};
}

}  // namespace

Control Checkbox::build(BuildContext& context) const {
  const ColorScheme& c = Theme::of(context).colors;
  Callback toggle;
  if (onChanged) {
    // Captures the value at build time, so a tap reports the opposite of what this build showed.
    toggle = [onChanged = onChanged, value = value] { onChanged(!value); };
  }
  return SizedBox{
      .width = 40,
      .height = 40,
      .child = InkSurface{.content = value ? c.primary : c.onSurface,
                          .radius = BorderRadius::all(20),
                          .onTap = std::move(toggle),
                          .child = SelectionMark{.look = lookOf(c, false, value, bool(onChanged))}},
  };
}

Control radioRow(BuildContext& context, const std::string& title, bool selected,
                 Callback onSelect) {
  const Theme& theme = Theme::of(context);
  // The row is enabled exactly when it has a tap callback; RadioRow leaves that callback empty
  // when it has no `onChanged`.
  const bool enabled = static_cast<bool>(onSelect);
  const Color text = enabled ? theme.colors.onSurface
                             : theme.colors.onSurface.withOpacity(state_layer::disabledContent);
  return InkSurface{
      .content = theme.colors.onSurface,
      .onTap = std::move(onSelect),
      .child =
          SizedBox{
              .height = 56,
              .child =
                  Padding{.padding = {.left = 8, .right = 24},
                          .child =
                              Row{.spacing = 8,
                                  .children = {SelectionMark{.look = lookOf(theme.colors, true,
                                                                            selected, enabled)},
                                               Expanded{.child =
                                                            Text{.text = title,
                                                                 .style = theme.text.bodyLarge.merge(
                                                                     {.color = text}),
                                                                 .maxLines = 1,
                                                                 .ellipsis = true}}}}}},
  };
}

}  // namespace jw::ui
