#include "platform/toolkit/widgets/scrolling/scrollbar.h"

#include <algorithm>

#include "platform/toolkit/widgets/basic/container.h"
#include "platform/toolkit/widgets/basic/positioned.h"
#include "platform/toolkit/widgets/basic/stack.h"
#include "platform/toolkit/widgets/input/gesture_detector.h"
#include "platform/toolkit/widgets/make_element.h"

namespace jw::ui {
namespace {

constexpr double kMinThumb = 24;

class ScrollbarState final : public State<Scrollbar> {
 public:
  void setUp() override { listen(); }
  void update(const Scrollbar& old) override {
    if (old.controller != control().controller) {
      old.controller->removeListener(listener_);
      listen();
    }
  }
  void release() override { control().controller->removeListener(listener_); }

  Control build(BuildContext&) override {
    const Scrollbar& d = control();
    ScrollController& c = *d.controller;
    const double viewport = c.viewportExtent();
    const double content = c.contentExtent();
    if (content <= viewport || viewport <= 0) {
      return Stack{.expand = true, .children = {d.child}};
    }
    const double thumb = std::max(kMinThumb, viewport * viewport / content);
    const double travel = viewport - thumb;
    const double at = c.maxOffset() > 0 ? travel * c.offset() / c.maxOffset() : 0;
    ScrollController* controller = d.controller;
    const double perPixel = travel > 0 ? c.maxOffset() / travel : 0;
    const bool vertical = d.axis == Axis::vertical;
    Control bar = GestureDetector{
        .onDragUpdate =
            [controller, perPixel, vertical](Offset delta, Offset) {
              controller->scrollBy((vertical ? delta.y : delta.x) * perPixel);
            },
        .child =
            Container{.width = vertical ? std::optional(d.thickness + 4) : std::nullopt,
                      .height = vertical ? std::optional(thumb) : std::optional(d.thickness + 4),
                      .padding = EdgeInsets::all(2),
                      .child = Container{.decoration = BoxDecoration{
                                             .color = d.color,
                                             .borderRadius = BorderRadius::all(d.thickness / 2)}}}};
    const Control placed =
        vertical ? Control(Positioned{.top = at, .right = 0, .child = bar})
                 : Control(Positioned{.left = at, .bottom = 0, .width = thumb, .child = bar});
    return Stack{.expand = true, .children = {d.child, placed}};
  }

 private:
  void listen() {
    listener_ = control().controller->addListener([this] { rebuild(); });
  }
  ListenerId listener_ = 0;
};

}  // namespace

std::unique_ptr<StateBase> Scrollbar::createState() const {
  return std::make_unique<ScrollbarState>();
}

}  // namespace jw::ui
