/*
 * Builds a scroll view as nested layers over one controller: a pointer region that turns wheel
 * events into scrollBy calls, a drag area, and a viewport that shifts the child by the
 * controller's offset, wrapped in a Scrollbar when asked. The state keeps a controller of its own
 * for when the control gives none, so the offset lasts across rebuilds.
 */
#include "platform/toolkit/widgets/scrolling/scroll_view.h"

#include "platform/toolkit/widgets/basic/pointer_region.h"
#include "platform/toolkit/widgets/drag/drag_scroll_area.h"
#include "platform/toolkit/widgets/make_element.h"
#include "platform/toolkit/widgets/scrolling/scroll_viewport.h"
#include "platform/toolkit/widgets/scrolling/scrollbar.h"
#include "platform/toolkit/widgets/scrolling/wheel.h"

namespace jw::ui {
namespace {

class ScrollViewState final : public State<ScrollView> {
 public:
  Control build(BuildContext&) override {
    const ScrollView& d = control();
    // Chosen on each build, so a control that later gives or drops a controller switches to or
    // from own_ without copying the offset between them.
    ScrollController* controller = d.controller != nullptr ? d.controller : &own_;
    const Axis axis = d.axis;
    Control view = PointerRegion{
        .onPointer = [controller,
                      axis](const PointerEvent& e) { return scrollByWheel(*controller, axis, e); },
        .behavior = HitBehavior::deferToChild,
        .child = DragScrollArea{
            .controller = controller,
            .axis = axis,
            .child = ScrollViewport{.axis = axis, .controller = controller, .child = d.child}}};
    if (!d.scrollbar) {
      return view;
    }
    return Scrollbar{.controller = controller, .axis = axis, .child = view};
  }

 private:
  ScrollController own_;
};

}  // namespace

std::unique_ptr<StateBase> ScrollView::createState() const {
  return std::make_unique<ScrollViewState>();
}

}  // namespace jw::ui
