/*
 * Frames a pushed page as a column with an app bar over the body. The body takes the height left
 * below the bar, on the theme's surface colour.
 */
#include "widgets/page_frame.h"

#include "platform/toolkit/material/buttons/icon_button.h"
#include "platform/toolkit/material/scaffold/app_bar.h"
#include "platform/toolkit/material/theme/theme.h"
#include "platform/toolkit/widgets/navigation/navigator.h"
#include "platform/toolkit/widgets/widgets.h"

namespace jotwell {

using namespace jw::ui;

Control PageFrame::build(BuildContext& context) const {
  // The navigator is looked up once and held as a pointer, since the back button's callback runs
  // after the build without a context.
  NavigatorController* navigator = &NavigatorController::of(context);
  return Container{
      .color = Theme::of(context).colors.surface,
      .child = Column{
          .crossAxisAlignment = CrossAxisAlignment::stretch,
          .children = {
              AppBar{.leading = IconButton{.icon = icons::arrow_back,
                                           .onPressed = [navigator] { navigator->maybePop(); }},
                     .title = title,
                     .actions = actions},
              Expanded{.child = body}}}};
}

}  // namespace jotwell
