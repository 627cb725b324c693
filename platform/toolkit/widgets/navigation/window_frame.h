#pragma once

#include "platform/toolkit/foundation/key.h"
#include "platform/toolkit/widgets/control.h"
#include "platform/toolkit/widgets/focus/focus_root.h"
#include "platform/toolkit/widgets/navigation/navigator.h"
#include "platform/toolkit/widgets/navigation/window_close_scope.h"
#include "platform/toolkit/widgets/overlay/overlay.h"
#include "platform/toolkit/widgets/overlay/snack_bar_host.h"

namespace jw::ui {

// What a window's screens stand in: the keyboard's focus root, the overlay (tooltips, drag
// feedback), the snack bar host and the navigator, with `home` as its home page, all inside the
// scope that puts the window's close requests to the pages' close guards.
struct WindowFrame {
  Key key{};
  Control home{};

  Control build(BuildContext&) const {
    return WindowCloseScope{
        .child =
            FocusRoot{.child = Overlay{.child = SnackBarHost{.child = Navigator{.home = home}}}}};
  }
};

}  // namespace jw::ui
