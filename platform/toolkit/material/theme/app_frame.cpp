#include "platform/toolkit/material/theme/app_frame.h"

#include "platform/toolkit/widgets/widgets.h"

namespace jw::ui {

Control AppFrame::build(BuildContext& context) const {
  const bool dark = themeMode == ThemeMode::dark ||
                    (themeMode == ThemeMode::system &&
                     WindowData::of(context).platformBrightness == Brightness::dark);
  const Theme& theme = dark ? darkTheme : lightTheme;
  BoxDecoration background;
  background.color = theme.colors.surface;
  return Inherited<Theme>{
      .value = theme,
      .child =
          DefaultTextStyle{
              .style = theme.text.bodyMedium,
              .child =
                  Inherited<IconDefaults>{
                      .value = {.size = 24, .color = theme.colors.onSurface},
                      .child = DecoratedBox{.decoration = std::move(background), .child = home},
                  },
          },
  };
}

}  // namespace jw::ui
