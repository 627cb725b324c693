#pragma once

#include <span>
#include <string_view>

#include "platform/toolkit/material/color/color_math.h"

namespace jw::material {

enum class Brightness { light, dark };

// Every colour role of a Material colour scheme. A value; safe on any thread.
struct ColorScheme {
  Brightness brightness = Brightness::light;

  Argb primary = 0, onPrimary = 0, primaryContainer = 0, onPrimaryContainer = 0;
  Argb inversePrimary = 0;
  Argb secondary = 0, onSecondary = 0, secondaryContainer = 0, onSecondaryContainer = 0;
  Argb tertiary = 0, onTertiary = 0, tertiaryContainer = 0, onTertiaryContainer = 0;
  Argb error = 0, onError = 0, errorContainer = 0, onErrorContainer = 0;
  Argb primaryFixed = 0, primaryFixedDim = 0, onPrimaryFixed = 0, onPrimaryFixedVariant = 0;
  Argb secondaryFixed = 0, secondaryFixedDim = 0, onSecondaryFixed = 0, onSecondaryFixedVariant = 0;
  Argb tertiaryFixed = 0, tertiaryFixedDim = 0, onTertiaryFixed = 0, onTertiaryFixedVariant = 0;
  Argb surface = 0, onSurface = 0, surfaceVariant = 0, onSurfaceVariant = 0;
  Argb surfaceDim = 0, surfaceBright = 0;
  Argb surfaceContainerLowest = 0, surfaceContainerLow = 0, surfaceContainer = 0,
       surfaceContainerHigh = 0, surfaceContainerHighest = 0;
  Argb inverseSurface = 0, inverseOnSurface = 0;
  Argb outline = 0, outlineVariant = 0;
  Argb shadow = 0, scrim = 0, surfaceTint = 0;
  Argb background = 0, onBackground = 0;

  // The tonal-spot scheme of `seed`: primary from the seed's hue at a calm chroma, secondary and
  // neutrals of the same hue, tertiary a sixth of a turn away, the error family red.
  static ColorScheme fromSeed(Argb seed, Brightness brightness);

  struct Role {
    std::string_view name;  // lower camel case, as in `onPrimaryContainer`
    Argb ColorScheme::*value;
  };
  // Every role, in the order above.
  static std::span<const Role> roles();

  friend bool operator==(const ColorScheme&, const ColorScheme&) = default;
};

}  // namespace jw::material
