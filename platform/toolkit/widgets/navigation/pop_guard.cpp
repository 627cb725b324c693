/*
 * On set-up, registers each pop guard with the page entry found through the nearest PageLink, and
 * removes it on release, so the navigator can ask and tell the guards of the page it pops. A guard
 * outside any page stays unregistered and is never consulted.
 */
#include "platform/toolkit/widgets/navigation/pop_guard.h"

#include <algorithm>

#include "platform/toolkit/widgets/make_element.h"
#include "platform/toolkit/widgets/navigation/page_link.h"

namespace jw::ui {
namespace {

class PopGuardState final : public State<PopGuard>, public PopGuardHandle {
 public:
  Control build(BuildContext&) override { return control().child; }

  bool allowsPop() const override { return control().allowsPop; }
  void popAttempted(bool popped) override {
    if (const auto told = control().onPopAttempt; told) {
      told(popped);
    }
  }

 protected:
  void setUp() override {
    if (const PageLink* link = context().lookUp<PageLink>(); link != nullptr) {
      entry_ = link->entry;
      entry_->guards.push_back(this);
    }
  }
  void release() override {
    if (entry_ != nullptr) {
      std::erase(entry_->guards, this);
    }
  }

 private:
  PageEntry* entry_ = nullptr;
};

}  // namespace

std::unique_ptr<StateBase> PopGuard::createState() const {
  return std::make_unique<PopGuardState>();
}

}  // namespace jw::ui
