/*
 * Takes the window's close requests from the app binding while this state is set up, and answers
 * each one by asking every registered guard. Guards reach guards_ through the inherited
 * WindowCloseLink. answer() asks all of them before awaiting any, then waits on each in turn, so a
 * refusal never keeps the others from being asked. The answering_ flag stops a second request from
 * starting a second round.
 */
#include "platform/toolkit/widgets/navigation/window_close_scope.h"

#include <exception>
#include <vector>

#include "platform/toolkit/widgets/app_binding.h"
#include "platform/toolkit/widgets/inherited.h"
#include "platform/toolkit/widgets/make_element.h"
#include "platform/toolkit/widgets/navigation/window_close_link.h"

namespace jw::ui {
namespace {

class WindowCloseScopeState final : public State<WindowCloseScope> {
 public:
  Control build(BuildContext&) override {
    return Inherited<WindowCloseLink>{.value = {&guards_}, .child = control().child};
  }

 protected:
  void setUp() override {
    // Without a running app binding no handler is set, and installed_ stays false, so release
    // clears nothing.
    if (AppBinding::isRunning()) {
      AppBinding::instance().setCloseHandler([this] { closeRequested(); });
      installed_ = true;
    }
  }
  void release() override {
    if (installed_ && AppBinding::isRunning()) {
      AppBinding::instance().setCloseHandler({});
    }
  }

 private:
  void closeRequested() {
    if (!answering_) {
      (void)answer();
    }
  }

  async::Future<void> answer() {
    answering_ = true;
    // Taken before any await and checked after the waits, so a scope that leaves the tree
    // meanwhile neither closes the window nor keeps it open.
    const InPlace inPlace = this->inPlace();
    std::vector<async::Future<bool>> answers;
    // Asked from a copy, because a guard's callback may add or remove guards.
    for (WindowCloseGuardHandle* guard : std::vector(guards_)) {
      answers.push_back(guard->beforeClose());
    }
    bool mayClose = true;
    for (async::Future<bool>& reply : answers) {
      try {
        const bool guardLetsClose = co_await reply;
        mayClose = mayClose && guardLetsClose;
      } catch (...) {
        // A guard that cannot say whether its work is safe keeps the window open.
        mayClose = false;
        async::EventLoop::current().reportUncaught(std::current_exception());
      }
    }
    if (!inPlace || !AppBinding::isRunning()) {
      co_return;
    }
    answering_ = false;
    if (mayClose) {
      AppBinding::instance().closeWindow();
    } else {
      AppBinding::instance().keepWindowOpen();
    }
  }

  std::vector<WindowCloseGuardHandle*> guards_;
  bool installed_ = false;
  bool answering_ = false;
};

}  // namespace

std::unique_ptr<StateBase> WindowCloseScope::createState() const {
  return std::make_unique<WindowCloseScopeState>();
}

}  // namespace jw::ui
