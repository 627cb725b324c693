/*
 * On set-up, adds each close guard to the guard list of the nearest WindowCloseScope, found
 * through WindowCloseLink, and removes it on release. A guard without a beforeClose callback
 * answers true at once.
 */
#include "platform/toolkit/widgets/navigation/window_close_guard.h"

#include <algorithm>

#include "platform/toolkit/widgets/make_element.h"
#include "platform/toolkit/widgets/navigation/window_close_link.h"

namespace jw::ui {
namespace {

class WindowCloseGuardState final : public State<WindowCloseGuard>, public WindowCloseGuardHandle {
 public:
  Control build(BuildContext&) override { return control().child; }

  async::Future<bool> beforeClose() override {
    return control().beforeClose ? control().beforeClose() : async::readyFuture(true);
  }

 protected:
  void setUp() override {
    if (const WindowCloseLink* link = context().lookUp<WindowCloseLink>(); link != nullptr) {
      guards_ = link->guards;
      guards_->push_back(this);
    }
  }
  void release() override {
    if (guards_ != nullptr) {
      std::erase(*guards_, this);
    }
  }

 private:
  // Points into the scope state's own vector. It stays null without a scope, so release then has
  // nothing to erase.
  std::vector<WindowCloseGuardHandle*>* guards_ = nullptr;
};

}  // namespace

std::unique_ptr<StateBase> WindowCloseGuard::createState() const {
  return std::make_unique<WindowCloseGuardState>();
}

}  // namespace jw::ui
