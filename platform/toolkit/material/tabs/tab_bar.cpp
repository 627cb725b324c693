/*
 * Builds a row of equal-width tabs over a 1-high outline-variant line and keeps it in step with a
 * TabController. The state registers one listener on the controller when set up, moves it when the
 * control's controller pointer changes, and removes it on release. Each notification rebuilds.
 * Each build reads the controller's current index to colour the selected tab and draw its
 * indicator. Tapping a tab only asks the controller to select it; the highlight changes through
 * the listener.
 */
#include "platform/toolkit/material/tabs/tab_bar.h"

#include "platform/toolkit/material/ink/ink_surface.h"
#include "platform/toolkit/material/tabs/tab_controller.h"
#include "platform/toolkit/material/theme/theme.h"
#include "platform/toolkit/widgets/widgets.h"

namespace jw::ui {
namespace {

constexpr double kBarHeight = 64;
constexpr double kIndicatorHeight = 3;

Control line(Color color) {
  BoxDecoration fill;
  fill.color = color;
  return DecoratedBox{.decoration = std::move(fill)};
}

class TabBarState final : public State<TabBar> {
 public:
  Control build(BuildContext& context) override {
    const Theme& theme = Theme::of(context);
    const TabBar& bar = control();
    std::vector<Control> cells;
    for (std::size_t i = 0; i < bar.tabs.size(); ++i) {
      cells.push_back(Expanded{.child = tab(theme, bar.tabs[i], i)});
    }
    BoxDecoration background;
    background.color = theme.colors.surface;
    // The line comes first in the stack, so the selected tab's indicator, drawn later inside its
    // cell, paints over it along the bottom.
    return DecoratedBox{
        .decoration = std::move(background),
        .child = Stack{.children = {
                           Positioned{.left = 0,
                                      .right = 0,
                                      .bottom = 0,
                                      .height = 1,
                                      .child = line(theme.colors.outlineVariant)},
                           SizedBox{.height = kBarHeight, .child = Row{.children = cells}},
                       }}};
  }

 protected:
  void setUp() override { listen(); }
  void update(const TabBar& old) override {
    // Compares pointers: a different controller object moves the listener, and the same one keeps
    // it.
    if (old.controller != control().controller) {
      stopListening(old.controller);
      listen();
    }
  }
  void release() override { stopListening(control().controller); }

 private:
  Control tab(const Theme& theme, const Tab& tab, std::size_t index) const {
    TabController* controller = control().controller;
    // Without a controller no tab is selected and taps do nothing.
    const bool selected = controller != nullptr && controller->index() == index;
    const Color color = selected ? theme.colors.primary : theme.colors.onSurfaceVariant;
    std::vector<Control> layers{SizedBox{
        .height = kBarHeight,
        .child = Column{.mainAxisAlignment = MainAxisAlignment::center,
                        .mainAxisSize = MainAxisSize::min,
                        .spacing = 2,
                        .children = {RawIcon{.icon = tab.icon, .size = 24, .color = color},
                                     Text{.text = tab.label,
                                          .style = theme.text.titleSmall.merge({.color = color}),
                                          .maxLines = 1,
                                          .ellipsis = true}}}}};
    if (selected) {
      BoxDecoration indicator;
      indicator.color = theme.colors.primary;
      // The indicator's top corners are rounded by its own height, 3.
      indicator.borderRadius = BorderRadius::top(kIndicatorHeight);
      layers.push_back(Positioned{.left = 0,
                                  .right = 0,
                                  .bottom = 0,
                                  .height = kIndicatorHeight,
                                  .child = DecoratedBox{.decoration = std::move(indicator)}});
    }
    return InkSurface{
        .content = selected ? theme.colors.primary : theme.colors.onSurface,
        .onTap =
            [controller, index] {
              // The controller pointer is captured at build time, and the check keeps a missing
              // controller from being called.
              if (controller != nullptr) {
                controller->select(index);
              }
            },
        .child = Center{.child = Padding{.padding = {.left = 16, .right = 16},
                                         .child = Stack{.children = std::move(layers)}}},
    };
  }

  void listen() {
    if (control().controller != nullptr) {
      // The returned id is what removeListener later needs, so only one listener id is held at a
      // time.
      listener_ = control().controller->addListener([this] { rebuild(); });
    }
  }
  // Takes the controller as an argument so `update` can detach from the old one even though
  // `control()` already returns the new control.
  void stopListening(TabController* controller) {
    if (controller != nullptr) {
      controller->removeListener(listener_);
    }
  }

  ListenerId listener_ = 0;
};

}  // namespace

std::unique_ptr<StateBase> TabBar::createState() const {
  return std::make_unique<TabBarState>();
}

}  // namespace jw::ui
