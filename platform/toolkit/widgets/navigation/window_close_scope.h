#pragma once

#include <memory>

#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/widgets/control.h"
#include "platform/toolkit/widgets/state.h"

namespace jw::ui {

// Takes the window's close requests while it is shown and puts them to the WindowCloseGuards in
// `child`, all at once: the window closes when every guard has given true (at once when there
// is none) and stays open when one gives false or fails. A request while the guards are still
// answering changes nothing; the window goes on waiting for that answer. One scope per window.
struct WindowCloseScope {
  Key key{};
  Control child{};

  std::unique_ptr<StateBase> createState() const;
};

}  // namespace jw::ui
