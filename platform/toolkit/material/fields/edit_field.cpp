/*
 * Builds the Material edit field around a plain TextField, with the box drawn under it in a Stack,
 * an optional floating label, leading and trailing parts in a Row, and the error or supporting
 * text in a Column under the box. The state works with a controller and focus node that the
 * control passes in, or with ones it creates itself when none are given. It listens to both, and
 * rebuilds only when the text turns empty or non-empty, or when the focus changes. Hover is
 * tracked through the pointer region. A KeyboardFocus decides whether the focus ring is drawn.
 * setUp, update and release keep the listeners attached to whichever controller and node are
 * current.
 */
#include "platform/toolkit/material/fields/edit_field.h"

#include <algorithm>

#include "platform/toolkit/material/ink/focus_ring.h"
#include "platform/toolkit/material/ink/keyboard_focus.h"
#include "platform/toolkit/material/style/state_layers.h"
#include "platform/toolkit/material/theme/theme.h"
#include "platform/toolkit/widgets/focus/focus_root.h"
#include "platform/toolkit/widgets/widgets.h"

namespace jw::ui {
namespace {

// The line height of the body-large style, which the box heights are reckoned from.
constexpr double kLine = 24;

// Stretches a decoration over the whole Stack by pinning all four edges, so the box layers take
// the size of the field's line rather than having their own.
Control fill(BoxDecoration decoration) {
  return Positioned{.left = 0,
                    .top = 0,
                    .right = 0,
                    .bottom = 0,
                    .child = DecoratedBox{.decoration = std::move(decoration)}};
}

class EditFieldState final : public State<EditField> {
 public:
  // Each build works out the field's state from the focus, the emptiness of the text, the hover
  // and the error. Colours, placeholder and label placement are all derived from those four.
  Control build(BuildContext& context) override {
    const EditField& f = control();
    const Theme& theme = Theme::of(context);
    const ColorScheme& c = theme.colors;
    const bool focused = focus().hasFocus();
    // Called on every build; watch returns at once when the node and keyboard are unchanged, so
    // only a new focus node or window re-registers its listeners.
    keyboardFocus_.watch(&focus(), FocusRoot::keyboardOf(context));
    const bool hasError = !f.error.empty();
    const bool labelled = !f.label.empty();
    // The label floats to the top edge once the field is focused or holds text; while it is
    // unfocused and empty it rests inside as the placeholder.
    const bool floating = labelled && (focused || !empty_);
    // The first matching case wins: an error outranks focus, and focus outranks hover. Unhovered
    // filled fields use onSurfaceVariant for their bottom line, while the others use outline.
    const Color accent = hasError                      ? c.error
                         : focused                     ? c.primary
                         : hovered_                    ? c.onSurface
                         : f.look == FieldLook::filled ? c.onSurfaceVariant
                                                       : c.outline;
    const Color labelColor = hasError ? c.error : focused ? c.primary : c.onSurfaceVariant;
    const TextStyle textStyle = theme.text.bodyLarge.merge({.color = c.onSurface}).merge(f.style);

    // The text with the hint, or the resting label, behind it while it is empty.
    std::vector<Control> editor;
    // A resting label takes the hint's place; the hint is shown only while the label has floated
    // away or there is none, and in either case only while the text is empty.
    const std::string& placeholder = labelled && !floating ? f.label : f.hint;
    if (empty_ && !placeholder.empty()) {
      editor.push_back(
          Positioned{.left = 0,
                     .top = 0,
                     .right = 0,
                     .child = Text{.text = placeholder,
                                   .style = textStyle.merge({.color = c.onSurfaceVariant}),
                                   .maxLines = f.multiline ? 0 : 1,
                                   .ellipsis = !f.multiline}});
    }
    // Keyed, so that the field keeps its state (and the focus) as the hint and label come and go.
    editor.push_back(TextField{.key = "text",
                               .controller = &controller(),
                               .focusNode = &focus(),
                               .multiline = f.multiline,
                               .minLines = f.minLines,
                               .obscured = f.obscured,
                               .autofocus = f.autofocus,
                               .action = f.action,
                               .style = textStyle,
                               .caretColor = hasError ? c.error : c.primary,
                               .selectionColor = c.primary.withOpacity(0.3),
                               .onChanged = f.onChanged,
                               .onSubmitted = f.onSubmitted});
    // One column whether or not the label sits in it, so that the editor keeps its place.
    const bool labelInside = floating && f.look == FieldLook::filled;
    // With a filled look the floating label sits in this column above the editor; for other looks
    // it is drawn on the outline further down.
    std::vector<Control> lines;
    if (labelInside) {
      lines.push_back(Text{.text = f.label,
                           .style = theme.text.bodySmall.merge({.color = labelColor}),
                           .maxLines = 1,
                           .ellipsis = true});
    }
    lines.push_back(Stack{.key = "editor", .children = std::move(editor)});
    Control text = Column{.crossAxisAlignment = CrossAxisAlignment::stretch,
                          .mainAxisSize = MainAxisSize::min,
                          .children = std::move(lines)};

    // Worked heights with kLine 24: boxed and plain, (56 − 24) / 2 = 16 above and below; with the
    // label inside, (56 − 24 − 16) / 2 = 8. When dense, (40 − 24 − 16) / 2 = 0, which is raised to
    // 4. A borderless field uses a fixed 12, or 8 when dense.
    const bool boxed = f.look != FieldLook::borderless;
    const double height = f.dense ? 40 : 56;
    const double vertical = !boxed        ? (f.dense ? 8 : 12)
                            : labelInside ? std::max(4.0, (height - kLine - 16) / 2)
                                          : (height - kLine) / 2;
    std::vector<Control> row;
    if (f.leadingIcon) {
      row.push_back(Padding{.padding = {.right = 16},
                            .child = RawIcon{.icon = *f.leadingIcon,
                                             .size = 24,
                                             .color = hasError ? c.error : c.onSurfaceVariant}});
    }
    // The text's own padding goes around it alone, so that a trailing button keeps the centre.
    row.push_back(Expanded{.child = Padding{.padding = {.top = vertical, .bottom = vertical},
                                            .child = std::move(text)}});
    if (f.trailing) {
      row.push_back(
          Padding{.padding = {.left = 4},
                  .child = Inherited<IconDefaults>{
                      .value = {.size = 24, .color = c.onSurfaceVariant}, .child = f.trailing}});
    }
    // The start margin is 16, or 12 when a leading icon brings its own 16 of spacing. The end
    // margin is 4 beside a trailing control, 16 otherwise. A borderless field has no margins.
    const double start = !boxed ? 0 : f.leadingIcon ? 12 : 16;
    const double end = !boxed ? 0 : f.trailing ? 4 : 16;
    // The line or outline is 2 wide while focused and 1 otherwise; the box layers go first in the
    // Stack so the text line paints over them.
    std::vector<Control> layers = box(c, accent, focused ? 2 : 1, height);
    Control line = Row{.children = std::move(row)};
    // A borderless field has neither height nor margins of its own: nothing to wrap its line in.
    if (boxed) {
      // minHeight rather than a fixed height, so a multi-line field can grow past 56 (or 40) with
      // its text.
      line = ConstrainedBox{
          .constraints = {.minHeight = height},
          .child = Padding{.padding = {.left = start, .right = end}, .child = std::move(line)}};
    }
    layers.push_back(std::move(line));
    // Only outlined and rounded boxes put the floating label on the border. The surface-coloured
    // patch behind it hides the stretch of outline the label crosses.
    if (floating && f.look != FieldLook::filled && boxed) {
      // On the outline, over a patch of the surface that cuts the line.
      BoxDecoration patch;
      patch.color = c.surface;
      layers.push_back(Positioned{
          .left = 12,
          .top = -8,
          .child = DecoratedBox{.decoration = std::move(patch),
                                .child = Padding{.padding = {.left = 4, .right = 4},
                                                 .child = Text{.text = f.label,
                                                               .style = theme.text.bodySmall.merge(
                                                                   {.color = labelColor}),
                                                               .maxLines = 1}}}});
    }

    // The ring uses the same corners as the box and appears only when the keyboard, not a pointer
    // press, gave the focus.
    std::vector<Control> column{
        FocusRing{.color = keyboardFocus_.shown() ? std::optional(c.secondary) : std::nullopt,
                  .radius = shape(height),
                  .child = PointerRegion{
                      .onPointer =
                          [this](const PointerEvent& event) {
                            // A press anywhere in the box, including the padding and icons, moves
                            // the focus to the text field. The handler then returns false.
                            if (event.kind == PointerKind::down) {
                              focus().requestFocus();
                            }
                            return false;
                          },
                      .onEnter = [this](const PointerEvent&) { setHovered(true); },
                      .onExit = [this](const PointerEvent&) { setHovered(false); },
                      .cursor = MouseCursor::text,
                      .child = Stack{.children = std::move(layers)},
                  }}};
    // An error replaces the supporting text instead of being added below it. When neither is set,
    // the column holds just the box.
    const std::string& under = hasError ? f.error : f.supporting;
    if (!under.empty()) {
      column.push_back(
          Padding{.padding = {.left = boxed ? 16.0 : 0.0, .top = 4, .right = boxed ? 16.0 : 0.0},
                  .child = Text{.text = under,
                                .style = theme.text.bodySmall.merge(
                                    {.color = hasError ? c.error : c.onSurfaceVariant})}});
    }
    return Column{.crossAxisAlignment = CrossAxisAlignment::stretch,
                  .mainAxisSize = MainAxisSize::min,
                  .children = std::move(column)};
  }

 protected:
  // Creates its own controller or focus node only for the ones the control leaves null, then
  // starts listening to whichever pair is now current.
  void setUp() override {
    if (control().controller == nullptr) {
      ownController_ = std::make_unique<TextController>();
    }
    if (control().focusNode == nullptr) {
      ownFocus_ = std::make_unique<FocusNode>();
    }
    listen();
  }
  // A change of controller or node moves the listeners. Own objects that were created earlier are
  // kept even after the control supplies its own, so switching back does not lose their text or
  // focus.
  void update(const EditField& old) override {
    if (old.controller != control().controller || old.focusNode != control().focusNode) {
      stopListening();
      if (control().controller == nullptr && !ownController_) {
        ownController_ = std::make_unique<TextController>();
      }
      if (control().focusNode == nullptr && !ownFocus_) {
        ownFocus_ = std::make_unique<FocusNode>();
      }
      listen();
    }
  }
  // Detaches from the controller, focus node and keyboard so that none of them calls back into
  // this state after it is gone.
  void release() override {
    stopListening();
    keyboardFocus_.watch(nullptr, nullptr);
  }

 private:
  // The control's controller takes precedence. The owned one is used only when the control passes
  // null, which is when setUp or update created it.
  TextController& controller() const {
    return control().controller != nullptr ? *control().controller : *ownController_;
  }
  FocusNode& focus() const {
    return control().focusNode != nullptr ? *control().focusNode : *ownFocus_;
  }

  // Records which objects were listened to, so stopListening removes from those even after
  // control() has changed. Seeds empty_ from the current text, then rebuilds on a text change only
  // when emptiness flips, not on every keystroke.
  void listen() {
    listenedController_ = &controller();
    listenedFocus_ = &focus();
    empty_ = listenedController_->text().empty();
    textListener_ = listenedController_->addListener([this] {
      const bool empty = listenedController_->text().empty();
      if (empty != empty_) {
        empty_ = empty;
        rebuild();
      }
    });
    focusListener_ = listenedFocus_->addListener([this] { rebuild(); });
  }
  void stopListening() {
    listenedController_->removeListener(textListener_);
    listenedFocus_->removeListener(focusListener_);
  }
  // Rebuilds only on an actual change, since enter and exit can arrive repeatedly.
  void setHovered(bool hovered) {
    if (hovered != hovered_) {
      hovered_ = hovered;
      rebuild();
    }
  }

  // The corners of the box, which the focus ring follows.
  BorderRadius shape(double height) const {
    // With a height of 56, rounded gives 28-unit corners, or 20 when dense. Filled rounds only its
    // top corners, above the bottom line. Borderless returns the default radius.
    switch (control().look) {
      case FieldLook::filled:
        return BorderRadius::top(4);
      case FieldLook::outlined:
        return BorderRadius::all(4);
      case FieldLook::rounded:
        return BorderRadius::all(height / 2);
      case FieldLook::borderless:
        break;
    }
    return {};
  }

  // The layers of the box under the text: its fill, line or outline, and the hover layer.
  std::vector<Control> box(const ColorScheme& c, Color accent, double lineWidth,
                           double height) const {
    // A filled box gets two layers, its container and a bottom line pinned lineWidth high.
    // Outlined and rounded get one bordered layer. Borderless gets none.
    std::vector<Control> layers;
    switch (control().look) {
      case FieldLook::filled: {
        BoxDecoration container;
        container.color =
            hovered_ ? Color::lerp(c.surfaceContainerHighest, c.onSurface, state_layer::hover)
                     : c.surfaceContainerHighest;
        container.borderRadius = shape(height);
        layers.push_back(fill(std::move(container)));
        BoxDecoration line;
        line.color = accent;
        layers.push_back(Positioned{.left = 0,
                                    .right = 0,
                                    .bottom = 0,
                                    .height = lineWidth,
                                    .child = DecoratedBox{.decoration = std::move(line)}});
        break;
      }
      case FieldLook::outlined:
      case FieldLook::rounded: {
        BoxDecoration outline;
        outline.border = BorderSide{.color = accent, .width = lineWidth};
        outline.borderRadius = shape(height);
        layers.push_back(fill(std::move(outline)));
        break;
      }
      case FieldLook::borderless:
        break;
    }
    return layers;
  }

  // Non-null only when the control supplied no controller at some point; the object then lives as
  // long as the state.
  std::unique_ptr<TextController> ownController_;
  std::unique_ptr<FocusNode> ownFocus_;
  // The objects the current listener ids belong to, which may differ from what control() returns
  // during update.
  TextController* listenedController_ = nullptr;
  FocusNode* listenedFocus_ = nullptr;
  ListenerId textListener_ = 0;
  ListenerId focusListener_ = 0;
  // Starts true and is set from the controller's text in listen before any build.
  bool empty_ = true;
  bool hovered_ = false;
  // Its callback rebuilds when keyboard focus starts or stops being shown.
  KeyboardFocus keyboardFocus_{[this] { rebuild(); }};
};

}  // namespace

std::unique_ptr<StateBase> EditField::createState() const {
  return std::make_unique<EditFieldState>();
}

}  // namespace jw::ui
