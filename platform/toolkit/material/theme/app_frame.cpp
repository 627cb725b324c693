/*
 * Picks the light or dark theme on each build and wraps the home page in the values every Material
 * control reads from above: the theme, the body text style, icon defaults and the scroll bar look.
 * The home page itself sits on a box painted with the theme's surface colour. The choice is made
 * in `build()` from `themeMode` and, under `system`, the window's platform brightness.
 */
#include "platform/toolkit/material/theme/app_frame.h"

#include "platform/toolkit/widgets/scrolling/scrollbar_look.h"
#include "platform/toolkit/widgets/widgets.h"

namespace jw::ui {
namespace {

// Material scroll bars: a thin on-surface thumb, shown while the view scrolls or is hovered.
constexpr double kThumbOpacity = 0.4;
constexpr double kActiveThumbOpacity = 0.6;
constexpr double kThumbThickness = 4;

}  // namespace

Control AppFrame::build(BuildContext& context) const {
  // The frame is dark when the mode is forced dark, or when it is `system` and the platform
  // reports dark. Any other case uses `lightTheme`.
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
                      .child =
                          Inherited<ScrollbarLook>{
                              .value = {.color = theme.colors.onSurface.withOpacity(kThumbOpacity),
                                        .activeColor =
                                            theme.colors.onSurface.withOpacity(kActiveThumbOpacity),
                                        .thickness = kThumbThickness,
                                        .onlyWhenActive = true},
                              .child =
                                  DecoratedBox{.decoration = std::move(background), .child = home}},
                  },
          },
  };
}

}  // namespace jw::ui
