/*
 * Builds the drop-down field and runs its menu. Each build draws the shown label and an arrow
 * inside the box of the chosen look. A tap starts `open`, a coroutine that copies the theme,
 * labels and shown index, hands the menu one row builder per label, and waits for a pick. The
 * state's `open_` flag is set before the menu shows and cleared after. While it is set, the arrow
 * points up and the border or underline turns primary, and a second tap opens nothing.
 */
#include "platform/toolkit/material/selection/drop_down_box.h"

#include "platform/async/future.h"
#include "platform/toolkit/material/ink/ink_surface.h"
#include "platform/toolkit/material/style/elevation.h"
#include "platform/toolkit/material/style/state_layers.h"
#include "platform/toolkit/material/theme/theme.h"
#include "platform/toolkit/widgets/overlay/menu.h"
#include "platform/toolkit/widgets/widgets.h"

namespace jw::ui {
namespace {

// One menu row, 48 high. The shown label sits on the secondary container and the others are clear.
// Highlighting adds the hover layer by blending toward on-secondary-container for the shown row,
// or by tinting with on-surface for the rest.
Control menuRow(const Theme& theme, const std::string& label, bool shown, bool highlighted) {
  const ColorScheme& c = theme.colors;
  BoxDecoration fill;
  fill.color = highlighted ? c.onSurface.withOpacity(state_layer::hover) : Color::transparent();
  if (shown) {
    fill.color = highlighted
                     ? Color::lerp(c.secondaryContainer, c.onSecondaryContainer, state_layer::hover)
                     : c.secondaryContainer;
  }
  return DecoratedBox{
      .decoration = std::move(fill),
      .child = SizedBox{
          .height = 48,
          .child = Padding{.padding = {.left = 12, .right = 12},
                           .child = Align{.alignment = Alignment::centerLeft(),
                                          .child = Text{.text = label,
                                                        .style = theme.text.bodyLarge.merge(
                                                            {.color = shown ? c.onSecondaryContainer
                                                                            : c.onSurface}),
                                                        .maxLines = 1,
                                                        .ellipsis = true}}}}};
}

class DropDownBoxState final : public State<DropDownBox> {
 public:
  Control build(BuildContext& context) override {
    const Theme& theme = Theme::of(context);
    const ColorScheme& c = theme.colors;
    const DropDownBox& d = control();
    // An out-of-range `shown` gives an empty label instead of an index error; for example, shown 3
    // with two labels.
    const std::string label = d.shown < d.labels.size() ? d.labels[d.shown] : std::string();
    const bool boxed = d.look != FieldLook::borderless;
    // Dense or borderless fields are 40 high and boxed ones 56. The rounded look uses half this
    // height as its corner radius, 28 at height 56.
    const double height = d.dense || !boxed ? 40 : 56;
    BoxDecoration container;
    std::optional<BorderSide> border;
    BorderRadius radius = BorderRadius::all(4);
    switch (d.look) {
      case FieldLook::filled:
        container.color = c.surfaceContainerHighest;
        radius = BorderRadius::top(4);
        break;
      case FieldLook::outlined:
        // The outline widens from 1 to 2 and turns primary while the menu is open.
        border = BorderSide{.color = open_ ? c.primary : c.outline, .width = open_ ? 2.0 : 1.0};
        break;
      case FieldLook::rounded:
        border = BorderSide{.color = open_ ? c.primary : c.outline, .width = open_ ? 2.0 : 1.0};
        radius = BorderRadius::all(height / 2);
        break;
      case FieldLook::borderless:
        break;
    }
    std::vector<Control> layers{SizedBox{
        .height = height,
        .child = Padding{
            .padding = {.left = boxed ? 16.0 : 8.0, .right = boxed ? 12.0 : 4.0},
            .child = Row{
                .spacing = 8,
                .children = {Expanded{.child = Text{.text = label,
                                                    .style = theme.text.bodyLarge.merge(
                                                        {.color = c.onSurface}),
                                                    .maxLines = 1,
                                                    .ellipsis = true}},
                             RawIcon{.icon = open_ ? icons::arrow_drop_up : icons::arrow_drop_down,
                                     .size = 24,
                                     .color = c.onSurfaceVariant}}}}}};
    // The filled look has no border, so an underline along the bottom takes its place. It too is
    // thicker and primary while open.
    if (d.look == FieldLook::filled) {
      BoxDecoration line;
      line.color = open_ ? c.primary : c.onSurfaceVariant;
      layers.push_back(Positioned{.left = 0,
                                  .right = 0,
                                  .bottom = 0,
                                  .height = open_ ? 2.0 : 1.0,
                                  .child = DecoratedBox{.decoration = std::move(line)}});
    }
    return InkSurface{.container = container.color,
                      .content = c.onSurface,
                      .radius = radius,
                      .border = border,
                      .onTap = [this] { (void)open(); },
                      .child = Stack{.children = std::move(layers)}};
  }

 private:
  async::Future<void> open() {
    const std::optional<Rect> place = context().windowRect();
    // Returns at once when a menu is already open, when the field has no place in the window, or
    // when there are no labels.
    if (open_ || !place || control().labels.empty()) {
      co_return;
    }
    const Theme theme = Theme::of(context());
    // Copies: the rows and the first highlight use these values, not whatever `control()` holds
    // while the menu is awaited.
    const std::vector<std::string> labels = control().labels;
    const std::size_t shown = control().shown;
    std::vector<std::function<Control(bool)>> rows;
    for (std::size_t i = 0; i < labels.size(); ++i) {
      // Each row builder captures its own copy of the theme and its label; only the highlight is
      // left to the menu.
      rows.push_back([theme, label = labels[i], isShown = i == shown](bool highlighted) {
        return menuRow(theme, label, isShown, highlighted);
      });
    }
    const Color panelColor = theme.colors.surfaceContainer;
    const std::vector<BoxShadow> shadows = shadowsOf(Elevation::level2, theme.colors.shadow);
    auto panel = [panelColor, shadows](Control column) {
      BoxDecoration box;
      box.color = panelColor;
      box.borderRadius = BorderRadius::all(4);
      box.shadows = shadows;
      return Control(DecoratedBox{
          .decoration = std::move(box),
          .child = Padding{.padding = {.top = 8, .bottom = 8}, .child = std::move(column)}});
    };
    setOpen(true);
    // Taken before the await. When it reports false afterwards, the coroutine returns without
    // touching this state.
    const InPlace alive = inPlace();
    const std::optional<std::size_t> chosen = co_await showMenuRows(
        context(), *place, std::move(rows), shown < labels.size() ? shown : 0, panel);
    if (!alive) {
      co_return;
    }
    setOpen(false);
    // A dismissed menu gives no index and calls nothing. A pick goes to the `onChosen` of the
    // current control, which is read after the await.
    if (chosen && control().onChosen) {
      control().onChosen(*chosen);
    }
  }

  void setOpen(bool open) {
    open_ = open;
    rebuild();
  }

  bool open_ = false;
};

}  // namespace

std::unique_ptr<StateBase> DropDownBox::createState() const {
  return std::make_unique<DropDownBoxState>();
}

}  // namespace jw::ui
