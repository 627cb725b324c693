#pragma once

#include <memory>

#include "models/quick_item.h"
#include "platform/toolkit/widgets/control.h"
#include "platform/toolkit/widgets/state.h"

namespace jotwell {

// One quick list (the To-Do or the Groceries tab's body): its items from
// quickListItemsProvider, oldest first, each ticked, swiped away or deleted straight through the
// list's service, and an input row that adds an item. The screen keeps no copy of the items.
// Event loop thread, as every control.
struct QuickListScreen {
  jw::ui::Key key{};
  QuickListKind kind = QuickListKind::todo;

  std::unique_ptr<jw::ui::StateBase> createState() const;
};

}  // namespace jotwell
