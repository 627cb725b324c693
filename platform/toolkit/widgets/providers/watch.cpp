/*
 * Finds the scope placed above a control by stateRoot, and throws ControlError naming the place
 * when none is found or it is null.
 */
#include "platform/toolkit/widgets/providers/watch.h"

#include "platform/toolkit/widgets/providers/state_root.h"

namespace jw::ui {

state::RootScope& scopeOf(BuildContext& context) {
  const StateScope* found = context.lookUp<StateScope>();
  if (found == nullptr || found->scope == nullptr) {
    throw ControlError("No state scope is provided above " + context.location());
  }
  return *found->scope;
}

}  // namespace jw::ui
