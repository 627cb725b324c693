/*
 * Shows a hint text under a borderless text field in a stack. Its state listens to the field's
 * controller and rebuilds only when the text turns empty or non-empty. The listener is added in
 * setUp, moved to a new controller in update and removed in release. The controller must be set,
 * since each of these steps dereferences it.
 */
#include "widgets/hinted_text_field.h"

#include "platform/toolkit/material/theme/theme.h"
#include "platform/toolkit/widgets/widgets.h"

namespace jotwell {
namespace {

using namespace jw::ui;

class HintedTextFieldState final : public State<HintedTextField> {
 public:
  Control build(BuildContext& context) override {
    const Theme& theme = Theme::of(context);
    const HintedTextField& f = control();
    Control field = TextField{.controller = f.controller,
                              .focusNode = f.focusNode,
                              .multiline = f.multiline,
                              .minLines = f.minLines,
                              .action = f.action,
                              .style = f.style,
                              .caretColor = theme.colors.primary,
                              .selectionColor = theme.colors.primary.withOpacity(0.3),
                              .onChanged = f.onChanged,
                              .onSubmitted = f.onSubmitted};
    // The hint uses a copy of the field's style with only the colour changed, so it lines up with
    // the text typed over it.
    TextStyle hintStyle = f.style;
    hintStyle.color = theme.hint();
    // The field keeps its place in the tree (and so its focus) whether the hint shows or not.
    return Stack{
        .children = {
            Text{.text = empty_ ? f.hint : std::string(), .style = hintStyle, .maxLines = 1},
            field,
        }};
  }

 protected:
  void setUp() override { listenTo(control().controller); }
  void update(const HintedTextField& old) override {
    if (old.controller != control().controller) {
      old.controller->removeListener(listener_);
      listenTo(control().controller);
    }
  }
  void release() override { control().controller->removeListener(listener_); }

 private:
  void listenTo(TextController* controller) {
    empty_ = controller->text().empty();
    // Rebuilds only when emptiness flips, not on each keystroke. The captured controller is the
    // one this listener was added to.
    listener_ = controller->addListener([this, controller] {
      if (controller->text().empty() != empty_) {
        empty_ = !empty_;
        rebuild();
      }
    });
  }

  bool empty_ = true;
  ListenerId listener_ = 0;
};

}  // namespace

std::unique_ptr<StateBase> HintedTextField::createState() const {
  return std::make_unique<HintedTextFieldState>();
}

}  // namespace jotwell
