#pragma once

#include <span>
#include <string_view>

#include "platform/toolkit/material/color/color_math.h"
#include "platform/toolkit/painting/color.h"
#include "platform/toolkit/widgets/window_data.h"

namespace jw::ui {

// Every colour role of a Material colour scheme. A value; safe on any thread.
struct ColorScheme {
  Brightness brightness = Brightness::light;

  Color primary{}, onPrimary{}, primaryContainer{}, onPrimaryContainer{};
  Color inversePrimary{};
  Color secondary{}, onSecondary{}, secondaryContainer{}, onSecondaryContainer{};
  Color tertiary{}, onTertiary{}, tertiaryContainer{}, onTertiaryContainer{};
  Color error{}, onError{}, errorContainer{}, onErrorContainer{};
  Color primaryFixed{}, primaryFixedDim{}, onPrimaryFixed{}, onPrimaryFixedVariant{};
  Color secondaryFixed{}, secondaryFixedDim{}, onSecondaryFixed{}, onSecondaryFixedVariant{};
  Color tertiaryFixed{}, tertiaryFixedDim{}, onTertiaryFixed{}, onTertiaryFixedVariant{};
  Color surface{}, onSurface{}, surfaceVariant{}, onSurfaceVariant{};
  Color surfaceDim{}, surfaceBright{};
  Color surfaceContainerLowest{}, surfaceContainerLow{}, surfaceContainer{}, surfaceContainerHigh{},
      surfaceContainerHighest{};
  Color inverseSurface{}, inverseOnSurface{};
  Color outline{}, outlineVariant{};
  Color shadow{}, scrim{}, surfaceTint{};
  Color background{}, onBackground{};

  // The tonal-spot scheme of `seed`: primary from the seed's hue at a calm chroma, secondary and
  // neutrals of the same hue, tertiary a sixth of a turn away, the error family red.
  static ColorScheme fromSeed(Color seed, Brightness brightness);

  struct Role {
    std::string_view name;  // lower camel case, as in `onPrimaryContainer`
    Color ColorScheme::*value;
  };
  // Every role, in the order above.
  static std::span<const Role> roles();

  friend bool operator==(const ColorScheme&, const ColorScheme&) = default;
};

}  // namespace jw::ui
