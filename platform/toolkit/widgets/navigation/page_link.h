#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/toolkit/widgets/animation/animation_controller.h"

#include "platform/toolkit/widgets/focus/focus_scope.h"
#include "platform/toolkit/widgets/navigation/route.h"

namespace jw::ui {

// A pop guard as its page sees it.
class PopGuardHandle {
 public:
  virtual bool allowsPop() const = 0;
  virtual void popAttempted(bool popped) = 0;

 protected:
  ~PopGuardHandle() = default;
};

// One page of a navigator's stack, with the guards shown in it.
struct PageEntry {
  std::uint64_t id = 0;
  Route route{};
  std::function<void(std::any)> finish = [](std::any) {};
  FocusScope scope;
  std::vector<PopGuardHandle*> guards;
  // 0 while the page is out of view, 1 once it is in; none for the home page, which does not
  // move.
  std::unique_ptr<AnimationController> transition;

  bool isSettledIn() const {
    return transition == nullptr || transition->status() == AnimationStatus::completed;
  }
};

// Which page a place in the tree belongs to.
struct PageLink {
  PageEntry* entry = nullptr;
  friend bool operator==(const PageLink&, const PageLink&) = default;
};

}  // namespace jw::ui
