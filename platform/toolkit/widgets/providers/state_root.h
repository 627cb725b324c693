#pragma once

#include "platform/state/root_scope.h"
#include "platform/toolkit/widgets/control.h"
#include "platform/toolkit/widgets/inherited.h"

namespace jw::ui {

// The state container's scope as the tree below a StateRoot sees it.
struct StateScope {
  state::RootScope* scope = nullptr;
  bool operator==(const StateScope&) const = default;
};

// Puts `scope` under everything in `child`: controls there watch, read and listen to providers
// with the functions of watch.h. The scope must outlive the tree.
inline Control stateRoot(state::RootScope& scope, Control child) {
  return Inherited<StateScope>{.value = {.scope = &scope}, .child = std::move(child)};
}

}  // namespace jw::ui
