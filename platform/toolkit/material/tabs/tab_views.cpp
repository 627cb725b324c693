/*
 * Shows only the body of the controller's selected tab and rebuilds it whenever the controller
 * notifies. The state subscribes at set-up. When the control is rebuilt with a different
 * controller, it moves its subscription, and it unsubscribes at release. It keeps a single
 * listener id in `listener_` throughout.
 */
#include "platform/toolkit/material/tabs/tab_views.h"

#include "platform/toolkit/material/tabs/tab_controller.h"
#include "platform/toolkit/widgets/widgets.h"

namespace jw::ui {
namespace {

class TabViewsState final : public State<TabViews> {
 public:
  Control build(BuildContext&) override {
    const TabViews& views = control();
    // With no controller, or with an index past the views (a controller longer than the list), it
    // shows an empty box instead of reading out of range.
    if (views.controller == nullptr || views.controller->index() >= views.views.size()) {
      return SizedBox{};
    }
    const std::size_t index = views.controller->index();
    // Keyed by the tab, so that a view's state never passes to another tab's view.
    return Stack{.key = Key(static_cast<std::int64_t>(index)),
                 .expand = true,
                 .children = {Positioned{
                     .left = 0, .top = 0, .right = 0, .bottom = 0, .child = views.views[index]}}};
  }

 protected:
  void setUp() override { listen(); }
  // The old controller is unsubscribed before `listen()` runs, because `listen()` overwrites the
  // single id in `listener_`.
  void update(const TabViews& old) override {
    if (old.controller != control().controller) {
      stopListening(old.controller);
      listen();
    }
  }
  void release() override { stopListening(control().controller); }

 private:
  void listen() {
    if (control().controller != nullptr) {
      listener_ = control().controller->addListener([this] { rebuild(); });
    }
  }
  void stopListening(TabController* controller) {
    if (controller != nullptr) {
      controller->removeListener(listener_);
    }
  }

  ListenerId listener_ = 0;
};

}  // namespace

std::unique_ptr<StateBase> TabViews::createState() const {
  return std::make_unique<TabViewsState>();
}

}  // namespace jw::ui
