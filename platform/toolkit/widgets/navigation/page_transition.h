#pragma once

#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/widgets/animation/animation_controller.h"
#include "platform/toolkit/widgets/control.h"
#include "platform/toolkit/widgets/state.h"

namespace jw::ui {

// How a page comes into view and goes: an opaque page fades in while rising a little, a
// translucent one (a dialog with its barrier) fades in. The page's layout does not change, so
// nothing in it is built again while it moves.
struct PageTransition {
  Key key{};
  AnimationController* animation = nullptr;
  bool opaque = true;
  Control child{};

  std::unique_ptr<StateBase> createState() const;
};

}  // namespace jw::ui
