/*
 * Puts a window's Keyboard at the top of the control tree. An Inherited<FocusParent> hands the
 * root scope and the keyboard to everything below. A pointer region around the child turns off the
 * focus highlight on each press. While an app binding runs, the state routes the binding's key,
 * text and composition events to the keyboard, from setUp until release.
 */
#include "platform/toolkit/widgets/focus/focus_root.h"

#include "platform/toolkit/widgets/app_binding.h"
#include "platform/toolkit/widgets/basic/pointer_region.h"
#include "platform/toolkit/widgets/focus/focus_parent.h"
#include "platform/toolkit/widgets/inherited.h"
#include "platform/toolkit/widgets/make_element.h"

namespace jw::ui {
namespace {

class FocusRootState final : public State<FocusRoot> {
 public:
  Control build(BuildContext&) override {
    // A press anywhere ends the keyboard's focus highlight.
    return Inherited<FocusParent>{
        .value = {&keyboard_.focus().root(), &keyboard_},
        .child = PointerRegion{.onPointer =
                                   [this](const PointerEvent& event) {
                                     // Only a press ends the highlight; moves and releases leave
                                     // it as it is.
                                     if (event.kind == PointerKind::down) {
                                       keyboard_.focus().notePointerPress();
                                     }
                                     return false;
                                   },
                               .behavior = HitBehavior::deferToChild,
                               .child = control().child}};
  }

 protected:
  void setUp() override {
    // With no running binding, nothing is registered here, and release does nothing to match.
    if (!AppBinding::isRunning()) {
      return;
    }
    AppBinding& binding = AppBinding::instance();
    binding.setKeyHandler([this](const KeyEvent& event) { return keyboard_.handleKey(event); });
    binding.setTextHandler([this](std::string_view text) { keyboard_.characters(text); });
    binding.setCompositionHandler(
        [this](std::string_view text, std::size_t cursor) { keyboard_.composition(text, cursor); });
  }

  void release() override {
    if (!AppBinding::isRunning()) {
      return;
    }
    AppBinding& binding = AppBinding::instance();
    // Empty handlers keep the binding from calling lambdas that capture this state once it is
    // gone.
    binding.setKeyHandler({});
    binding.setTextHandler({});
    binding.setCompositionHandler({});
  }

 private:
  // The root scope pointer handed down in build points into this member, so it stays valid as long
  // as this state does.
  Keyboard keyboard_;
};

}  // namespace

Keyboard* FocusRoot::keyboardOf(BuildContext& context) {
  // The nearest FocusParent above answers; null when there is none.
  const FocusParent* parent = context.lookUp<FocusParent>();
  return parent != nullptr ? parent->keyboard : nullptr;
}

std::unique_ptr<StateBase> FocusRoot::createState() const {
  return std::make_unique<FocusRootState>();
}

}  // namespace jw::ui
