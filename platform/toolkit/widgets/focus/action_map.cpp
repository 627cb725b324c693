#include "platform/toolkit/widgets/focus/action_map.h"

namespace jw::ui {

bool ActionMap::invoke(const Intent& intent) const {
  const auto found = actions_.find(typeid(intent));
  if (found == actions_.end()) {
    return false;
  }
  // A copy: the action may replace this map's owner.
  const auto action = found->second;
  action(intent);
  return true;
}

}  // namespace jw::ui
