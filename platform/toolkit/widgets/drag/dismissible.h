#pragma once

#include <functional>
#include <memory>

#include "platform/async/future.h"
#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/widgets/control.h"
#include "platform/toolkit/widgets/state.h"

namespace jw::ui {

// Which way a row may be swiped away.
enum class DismissDirection { endToStart, startToEnd };

// A row the user swipes away sideways, in one direction only; `background` shows behind it as
// it slides. Let go past `threshold` (a share of the row's width), the row asks `confirm`
// first, if given: true dismisses it (onDismissed), false slides it back. Key it by what it
// shows, so that the swipe stays with its item when the list changes.
struct Dismissible {
  Key key{};
  DismissDirection direction = DismissDirection::endToStart;
  Control background{};
  double threshold = 0.4;
  std::function<async::Future<bool>()> confirm{};
  std::function<void()> onDismissed{};
  Control child{};

  std::unique_ptr<StateBase> createState() const;
};

}  // namespace jw::ui
