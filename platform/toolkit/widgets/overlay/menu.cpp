/*
 * Shows rows as a translucent navigator page anchored under a rectangle; the push future gives the
 * chosen row's index. MenuPanel carries the rows, each built from whether it is highlighted, and
 * an optional wrapper for their column. Its state keeps the highlight and moves it on pointer
 * entry or with the Up, Down, Home and End keys. It pops the navigator with the row's index on a
 * pointer release or on Enter or Space. A press on the barrier pops with no value, so the future
 * then gives none.
 */
#include "platform/toolkit/widgets/overlay/menu.h"

#include <memory>

#include "platform/toolkit/widgets/basic/column.h"
#include "platform/toolkit/widgets/basic/pointer_region.h"
#include "platform/toolkit/widgets/basic/positioned.h"
#include "platform/toolkit/widgets/basic/stack.h"
#include "platform/toolkit/widgets/focus/focus.h"
#include "platform/toolkit/widgets/make_element.h"
#include "platform/toolkit/widgets/navigation/navigator.h"
#include "platform/toolkit/widgets/state.h"

namespace jw::ui {
namespace {

struct MenuPanel {
  Key key{};
  Rect anchor{};
  std::vector<std::function<Control(bool)>> rows{};
  std::size_t highlighted = 0;
  std::function<Control(Control)> panel{};

  std::unique_ptr<StateBase> createState() const;
};

class MenuPanelState final : public State<MenuPanel> {
 public:
  Control build(BuildContext&) override {
    const MenuPanel& m = control();
    std::vector<Control> rows;
    for (std::size_t i = 0; i < m.rows.size(); ++i) {
      rows.push_back(PointerRegion{.onPointer =
                                       [this, i](const PointerEvent& event) {
                                         if (event.kind == PointerKind::up) {
                                           choose(i);
                                         }
                                         return false;
                                       },
                                   .onEnter = [this, i](const PointerEvent&) { highlight(i); },
                                   .cursor = MouseCursor::click,
                                   .child = m.rows[i](i == highlighted_)});
    }
    // The panel's left edge and width match the anchor and its top is the anchor's bottom, so the
    // menu opens just below the anchor. The focus node autofocuses, so keys reach handleKey as
    // soon as the menu shows.
    return Stack{.expand = true,
                 .children = {Positioned{
                     .left = m.anchor.left,
                     .top = m.anchor.bottom,
                     .width = m.anchor.width(),
                     .child = Focus{.autofocus = true,
                                    .onKey = [this](const KeyEvent& e) { return handleKey(e); },
                                    .child = m.panel ? m.panel(Column{.children = rows})
                                                     : Control(Column{.children = rows})}}}};
  }

 protected:
  // The starting highlight is read only once; later values of control().highlighted are not taken
  // up, so moves made by key or pointer survive rebuilds of the page.
  void setUp() override { highlighted_ = control().highlighted; }

 private:
  KeyResult handleKey(const KeyEvent& event) {
    const std::size_t count = control().rows.size();
    // Modifiers must be exactly zero, so Shift+Down, for example, is ignored. An empty menu
    // ignores every key, which also keeps the modulo below from dividing by zero.
    if (!isPress(event) || event.modifiers != 0 || count == 0) {
      return KeyResult::ignored;
    }
    if (event.key == keys::down) {
      // Wraps around: with 3 rows, Down from 2 gives 0.
      highlight((highlighted_ + 1) % count);
    } else if (event.key == keys::up) {
      // Up from 0 with 3 rows gives (0 + 3 - 1) % 3 = 2; adding count before subtracting keeps the
      // unsigned value from going below zero.
      highlight((highlighted_ + count - 1) % count);
    } else if (event.key == keys::home) {
      highlight(0);
    } else if (event.key == keys::end) {
      highlight(count - 1);
    } else if (event.key == keys::enter || event.key == keys::space) {
      choose(highlighted_);
    } else {
      return KeyResult::ignored;
    }
    return KeyResult::handled;
  }

  void highlight(std::size_t index) {
    if (index != highlighted_) {
      highlighted_ = index;
      rebuild();
    }
  }

  void choose(std::size_t index) {
    // Out-of-range indices pop nothing. The index is popped as std::size_t, the type the
    // showMenuRows future casts to, so it arrives as a value and not as none.
    if (index < control().rows.size()) {
      NavigatorController::of(context()).pop(index);
    }
  }

  std::size_t highlighted_ = 0;
};

std::unique_ptr<StateBase> MenuPanel::createState() const {
  return std::make_unique<MenuPanelState>();
}

}  // namespace

async::Future<std::optional<std::size_t>> showMenuRows(
    BuildContext& context, Rect anchor, std::vector<std::function<Control(bool)>> rows,
    std::size_t highlighted, std::function<Control(Control)> panel) {
  // No barrier colour is set, so the barrier is transparent but still dismisses on a press. Rows
  // and panel are copied into the MenuPanel on every build of the page.
  return NavigatorController::of(context).push<std::size_t>(Route{
      .builder =
          [anchor, rows = std::move(rows), highlighted, panel = std::move(panel)](BuildContext&) {
            return Control(MenuPanel{
                .anchor = anchor, .rows = rows, .highlighted = highlighted, .panel = panel});
          },
      .opaque = false,
      .barrierDismissible = true,
  });
}

}  // namespace jw::ui
