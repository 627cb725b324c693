/*
 * Builds an icon button with the back arrow whose press calls maybePop on the navigator looked up
 * from the build context.
 */
#include "platform/toolkit/material/buttons/back_button.h"

#include "platform/toolkit/material/buttons/icon_button.h"
#include "platform/toolkit/widgets/navigation/navigator.h"

namespace jw::ui {

Control BackButton::build(BuildContext& context) const {
  NavigatorController* navigator = &NavigatorController::of(context);
  return IconButton{.icon = icons::arrow_back, .onPressed = [navigator] { navigator->maybePop(); }};
}

}  // namespace jw::ui
