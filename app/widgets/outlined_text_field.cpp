/*
 * Draws a text field in a rounded outline with an optional label, a hint layer and an optional
 * supporting line. Its state listens to both the controller and the focus node. The text listener
 * rebuilds when the text turns empty or non-empty, and the focus listener rebuilds on each focus
 * notification, so the hint, label and outline stay current. Listeners are added in setUp, moved
 * in update when either object changes, and removed in release.
 */
#include "widgets/outlined_text_field.h"

#include "platform/toolkit/material/theme/theme.h"
#include "platform/toolkit/widgets/widgets.h"

namespace jotwell {
namespace {

using namespace jw::ui;

class OutlinedTextFieldState final : public State<OutlinedTextField> {
 public:
  Control build(BuildContext& context) override {
    const Theme& theme = Theme::of(context);
    const OutlinedTextField& field = control();
    // A field without a focus node is never drawn as focused.
    const bool focused = field.focusNode != nullptr && field.focusNode->hasFocus();
    const TextStyle textStyle = theme.text.bodyLarge.merge({.color = theme.colors.onSurface});

    // The hint's place stays when it is hidden, so that the field below keeps its state.
    std::vector<Control> layers;
    // The hint is decided from the controller's text at build time; empty_ only decides when to
    // rebuild.
    layers.push_back(Text{.text = field.controller->text().empty() ? field.hint : "",
                          .style = theme.text.bodyLarge.merge({.color = theme.hint()}),
                          .maxLines = 1,
                          .ellipsis = true});
    layers.push_back(TextField{
        .controller = field.controller,
        .focusNode = field.focusNode,
        .obscured = field.obscured,
        .autofocus = field.autofocus,
        .action = field.action,
        .style = textStyle,
        .caretColor = theme.colors.primary,
        .selectionColor = theme.colors.primary.withOpacity(0.3),
        .onSubmitted = field.onSubmitted,
    });

    std::vector<Control> inside;
    // The label is left out when empty, and its colour follows the focus, as the outline's does.
    if (!field.label.empty()) {
      inside.push_back(
          Text{.text = field.label,
               .style = theme.text.bodySmall.merge(
                   {.color = focused ? theme.colors.primary : theme.colors.onSurfaceVariant}),
               .maxLines = 1,
               .ellipsis = true});
    }
    inside.push_back(Stack{.alignment = Alignment::centerLeft(), .children = std::move(layers)});

    // Dense fields get a pill shape and one more unit of vertical padding; regular fields keep
    // small corners.
    const double radius = field.dense ? 20 : 4;
    // When focused, the border is 2 wide in the primary colour; otherwise it is 1 wide in the
    // outline colour.
    Control box = Container{
        .padding = field.dense ? EdgeInsets::symmetric(16, 9) : EdgeInsets::symmetric(16, 8),
        .decoration = BoxDecoration{.border = BorderSide{.color = focused ? theme.colors.primary
                                                                          : theme.colors.outline,
                                                         .width = focused ? 2.0 : 1.0},
                                    .borderRadius = BorderRadius::all(radius)},
        .child = Column{.crossAxisAlignment = CrossAxisAlignment::stretch,
                        .mainAxisSize = MainAxisSize::min,
                        .children = std::move(inside)},
    };
    // One shape with or without the supporting line, so that the field keeps its state.
    Control supporting;
    if (!field.supporting.empty()) {
      supporting = Padding{
          .padding = {.left = 16, .top = 4, .right = 16},
          .child =
              Text{.text = field.supporting,
                   .style = theme.text.bodySmall.merge({.color = theme.colors.onSurfaceVariant})}};
    }
    return Column{
        .crossAxisAlignment = CrossAxisAlignment::stretch,
        .mainAxisSize = MainAxisSize::min,
        .children = {box, supporting},
    };
  }

 protected:
  void setUp() override { listen(); }
  void update(const OutlinedTextField& old) override {
    // Listeners are moved when either the controller or the focus node changes. stopListening
    // takes the old control, so each listener is removed from the object it was added to.
    if (old.controller != control().controller || old.focusNode != control().focusNode) {
      stopListening(old);
      listen();
    }
  }
  void release() override { stopListening(control()); }

 private:
  // The hint comes and goes with the text, whoever changes it; the outline follows the focus.
  void listen() {
    empty_ = control().controller->text().empty();
    // Ignores changes that keep the text empty or non-empty, so typing does not rebuild the field.
    textListener_ = control().controller->addListener([this] {
      if (control().controller->text().empty() != empty_) {
        empty_ = !empty_;
        rebuild();
      }
    });
    if (control().focusNode != nullptr) {
      focusListener_ = control().focusNode->addListener([this] { rebuild(); });
    }
  }
  void stopListening(const OutlinedTextField& field) {
    field.controller->removeListener(textListener_);
    if (field.focusNode != nullptr) {
      field.focusNode->removeListener(focusListener_);
    }
  }

  bool empty_ = true;  // whether the hint shows
  ListenerId textListener_ = 0;
  ListenerId focusListener_ = 0;
};

}  // namespace

std::unique_ptr<StateBase> OutlinedTextField::createState() const {
  return std::make_unique<OutlinedTextFieldState>();
}

}  // namespace jotwell
