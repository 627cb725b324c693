/*
 * Wraps the child in a Focus that can neither take the focus nor be tabbed to. It exists only to
 * get the keys that the nodes inside leave unhandled; such a key is looked up in the map, and its
 * intent is offered to the actions.
 */
#include "platform/toolkit/widgets/focus/shortcuts.h"

#include "platform/toolkit/widgets/focus/focus.h"
#include "platform/toolkit/widgets/make_element.h"

namespace jw::ui {
namespace {

class ShortcutsState final : public State<Shortcuts> {
 public:
  Control build(BuildContext&) override {
    return Focus{.canRequestFocus = false,
                 .skipTraversal = true,
                 .onKey = [this](const KeyEvent& event) { return handle(event); },
                 .child = control().child};
  }

 private:
  KeyResult handle(const KeyEvent& event) {
    // A key counts as handled only when it matches and invoke gives true. Anything else is
    // ignored, so it goes on to the handlers further out.
    const Intent* intent = control().map.intentFor(event);
    // The action may rebuild or remove this control: nothing of it is touched afterwards.
    return intent != nullptr && control().actions.invoke(*intent) ? KeyResult::handled
                                                                  : KeyResult::ignored;
  }
};

}  // namespace

std::unique_ptr<StateBase> Shortcuts::createState() const {
  return std::make_unique<ShortcutsState>();
}

}  // namespace jw::ui
