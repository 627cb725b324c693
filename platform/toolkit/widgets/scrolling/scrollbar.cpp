/*
 * Draws a scroll bar thumb over a child in a Stack and keeps it in step with a ScrollController: a
 * listener rebuilds on each notification, pointer callbacks set hover and drag flags, and a timer
 * keeps an only-when-active bar visible for kLinger after scrolling. The flags feed appearance(),
 * which decides whether the thumb shows and in which colour; set() rebuilds only when that result
 * changes. The listener is added at setUp, moved when the controller changes, and removed with the
 * timer at release.
 */
#include "platform/toolkit/widgets/scrolling/scrollbar.h"

#include <algorithm>
#include <chrono>

#include "platform/async/event_loop.h"
#include "platform/toolkit/widgets/basic/container.h"
#include "platform/toolkit/widgets/basic/pointer_region.h"
#include "platform/toolkit/widgets/basic/positioned.h"
#include "platform/toolkit/widgets/basic/stack.h"
#include "platform/toolkit/widgets/input/gesture_detector.h"
#include "platform/toolkit/widgets/make_element.h"
#include "platform/toolkit/widgets/scrolling/scrollbar_look.h"

namespace jw::ui {
namespace {

// Shortest thumb length in logical pixels, so very long content still leaves a thumb that can be
// grabbed.
constexpr double kMinThumb = 24;
// How long a bar that shows only while active stays after the view stopped scrolling.
constexpr std::chrono::milliseconds kLinger{600};

class ScrollbarState final : public State<Scrollbar> {
 public:
  void setUp() override { listen(); }
  void update(const Scrollbar& old) override {
    if (old.controller != control().controller) {
      // listen() also resets offset_ from the new controller, so the switch itself does not start
      // lingering.
      old.controller->removeListener(listener_);
      listen();
    }
  }
  void release() override {
    control().controller->removeListener(listener_);
    // The timer's callback captures this, so it is cancelled before the state goes away.
    stopLingering();
  }

  Control build(BuildContext& context) override {
    const Scrollbar& d = control();
    // An inherited look replaces the control's colour and thickness entirely; without one the same
    // colour serves as the active colour, so hovering the thumb does not change it.
    const ScrollbarLook* inherited = context.maybeInherited<ScrollbarLook>();
    look_ = inherited != nullptr
                ? *inherited
                : ScrollbarLook{.color = d.color, .activeColor = d.color, .thickness = d.thickness};
    std::vector<Control> layers{d.child};
    if (Control bar = thumb(); bar) {
      layers.push_back(std::move(bar));
    }
    // The same tree with the bar shown or not, so that the content keeps its state.
    return PointerRegion{.onEnter = [this](const PointerEvent&) { set(over_, true); },
                         .onExit = [this](const PointerEvent&) { set(over_, false); },
                         .behavior = HitBehavior::deferToChild,
                         .child = Stack{.expand = true, .children = std::move(layers)}};
  }

 private:
  Control thumb() {
    const Scrollbar& d = control();
    ScrollController& c = *d.controller;
    const double viewport = c.viewportExtent();
    const double content = c.contentExtent();
    // No thumb when everything fits, when the view has no size yet, or when an only-when-active
    // bar is idle.
    if (content <= viewport || viewport <= 0 || !appearance().shown) {
      return {};
    }
    // The thumb's length is the share of content in view: viewport 400 and content 1600 give 100;
    // content 20000 would give 8, raised to kMinThumb (24).
    const double thumb = std::max(kMinThumb, viewport * viewport / content);
    const double travel = viewport - thumb;
    // The position scales the offset onto the thumb's travel: with travel 300 and maxOffset 1200,
    // offset 600 puts the thumb at 150.
    const double at = c.maxOffset() > 0 ? travel * c.offset() / c.maxOffset() : 0;
    ScrollController* controller = d.controller;
    // Content pixels per pixel of thumb travel: 1200 / 300 = 4 in the example above, so dragging
    // the thumb 10 pixels scrolls 40.
    const double perPixel = travel > 0 ? c.maxOffset() / travel : 0;
    const bool vertical = d.axis == Axis::vertical;
    const double thickness = look_.thickness;
    const Color color = appearance().color;
    Control bar = PointerRegion{
        .onEnter = [this](const PointerEvent&) { set(overThumb_, true); },
        .onExit = [this](const PointerEvent&) { set(overThumb_, false); },
        .child =
            GestureDetector{
                .onDragStart = [this](Offset) { set(dragging_, true); },
                .onDragUpdate =
                    [controller, perPixel, vertical](Offset delta, Offset) {
                      controller->scrollBy((vertical ? delta.y : delta.x) * perPixel);
                    },
                .onDragEnd = [this](Offset) { set(dragging_, false); },
                .onDragCancel = [this] { set(dragging_, false); },
                .child = Container{.width = vertical ? std::optional(thickness + 4) : std::nullopt,
                                   .height = vertical ? std::optional(thumb)
                                                      : std::optional(thickness + 4),
                                   .padding = EdgeInsets::all(2),
                                   .child = Container{
                                       .decoration = BoxDecoration{
                                           .color = color,
                                           .borderRadius = BorderRadius::all(thickness / 2)}}}}};
    // A horizontal thumb needs an explicit width here, while a vertical one takes its height from
    // the outer Container.
    return vertical ? Control(Positioned{.top = at, .right = 0, .child = std::move(bar)})
                    : Control(Positioned{
                          .left = at, .bottom = 0, .width = thumb, .child = std::move(bar)});
  }

  struct Appearance {
    bool shown;
    Color color;
    friend bool operator==(const Appearance&, const Appearance&) = default;
  };
  Appearance appearance() const {
    return {.shown = !look_.onlyWhenActive || over_ || dragging_ || lingering_ != 0,
            .color = overThumb_ || dragging_ ? look_.activeColor : look_.color};
  }

  void listen() {
    offset_ = control().controller->offset();
    listener_ = control().controller->addListener([this] {
      // Shown by scrolling, not by the view's first layout.
      const double offset = control().controller->offset();
      if (look_.onlyWhenActive && offset != offset_) {
        linger();
      }
      offset_ = offset;
      // Rebuilds on every notification, not only offset changes, so the thumb is recomputed from
      // whatever the controller now reports.
      rebuild();
    });
  }

  // Changes what the pointer does, building again only when that changes the bar.
  void set(bool& flag, bool on) {
    // Comparing before and after means a flag change that neither shows, hides nor recolours the
    // bar costs no rebuild.
    const Appearance before = appearance();
    flag = on;
    if (appearance() != before) {
      rebuild();
    }
  }

  // Keeps the bar for a moment after the latest scroll.
  void linger() {
    // Cancelling first restarts the wait on each scroll, so the bar hides kLinger after the latest
    // scroll, not the first.
    stopLingering();
    lingering_ = async::EventLoop::current().startTimer(kLinger, [this] {
      // Cleared before rebuilding so appearance() no longer counts the bar as lingering.
      lingering_ = 0;
      rebuild();
    });
  }

  void stopLingering() {
    if (lingering_ != 0) {
      async::EventLoop::current().cancelTimer(lingering_);
      lingering_ = 0;
    }
  }

  ListenerId listener_ = 0;
  double offset_ = 0;
  ScrollbarLook look_;
  bool over_ = false;
  bool overThumb_ = false;
  bool dragging_ = false;
  async::TimerId lingering_ = 0;
};

}  // namespace

std::unique_ptr<StateBase> Scrollbar::createState() const {
  return std::make_unique<ScrollbarState>();
}

}  // namespace jw::ui
