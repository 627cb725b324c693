/*
 * Builds a Material colour scheme from one seed colour: the seed's HCT hue sets up six tonal
 * palettes, and each role is read from one palette at a tone that depends on brightness. Two
 * constant tables drive this. kPlacements pairs each role's member pointer with its palette and
 * two tones, and kRoles pairs each member pointer with its stringized name. Both tables list the
 * same 49 roles; a field left out of kPlacements would keep its default Color, and one left out of
 * kRoles would be missing from roles().
 */
#include "platform/toolkit/material/color/color_scheme.h"

#include <array>

#include "platform/toolkit/material/color/hct.h"
#include "platform/toolkit/material/color/tonal_palette.h"

namespace jw::ui {
namespace {

// Where each role sits: its palette and its tone in the light and in the dark scheme.
enum class Palette { primary, secondary, tertiary, neutral, neutralVariant, error };

// One row of the placement table: which field to fill, from which palette, and at which tone in
// each brightness.
struct Placement {
  Color ColorScheme::*role;
  Palette palette;
  double lightTone;
  double darkTone;
};

using S = ColorScheme;
using P = Palette;

// The accent families share one pattern: accent 40/80, on-accent 100/20, container 90/30,
// on-container 10/90; fixed roles keep their tone in both brightnesses.
constexpr std::array kPlacements{
    Placement{&S::primary, P::primary, 40, 80},
    Placement{&S::onPrimary, P::primary, 100, 20},
    Placement{&S::primaryContainer, P::primary, 90, 30},
    Placement{&S::onPrimaryContainer, P::primary, 10, 90},
    Placement{&S::inversePrimary, P::primary, 80, 40},
    Placement{&S::secondary, P::secondary, 40, 80},
    Placement{&S::onSecondary, P::secondary, 100, 20},
    Placement{&S::secondaryContainer, P::secondary, 90, 30},
    Placement{&S::onSecondaryContainer, P::secondary, 10, 90},
    Placement{&S::tertiary, P::tertiary, 40, 80},
    Placement{&S::onTertiary, P::tertiary, 100, 20},
    Placement{&S::tertiaryContainer, P::tertiary, 90, 30},
    Placement{&S::onTertiaryContainer, P::tertiary, 10, 90},
    Placement{&S::error, P::error, 40, 80},
    Placement{&S::onError, P::error, 100, 20},
    Placement{&S::errorContainer, P::error, 90, 30},
    Placement{&S::onErrorContainer, P::error, 10, 90},
    Placement{&S::primaryFixed, P::primary, 90, 90},
    Placement{&S::primaryFixedDim, P::primary, 80, 80},
    Placement{&S::onPrimaryFixed, P::primary, 10, 10},
    Placement{&S::onPrimaryFixedVariant, P::primary, 30, 30},
    Placement{&S::secondaryFixed, P::secondary, 90, 90},
    Placement{&S::secondaryFixedDim, P::secondary, 80, 80},
    Placement{&S::onSecondaryFixed, P::secondary, 10, 10},
    Placement{&S::onSecondaryFixedVariant, P::secondary, 30, 30},
    Placement{&S::tertiaryFixed, P::tertiary, 90, 90},
    Placement{&S::tertiaryFixedDim, P::tertiary, 80, 80},
    Placement{&S::onTertiaryFixed, P::tertiary, 10, 10},
    Placement{&S::onTertiaryFixedVariant, P::tertiary, 30, 30},
    Placement{&S::surface, P::neutral, 98, 6},
    Placement{&S::onSurface, P::neutral, 10, 90},
    Placement{&S::surfaceVariant, P::neutralVariant, 90, 30},
    Placement{&S::onSurfaceVariant, P::neutralVariant, 30, 80},
    Placement{&S::surfaceDim, P::neutral, 87, 6},
    Placement{&S::surfaceBright, P::neutral, 98, 24},
    Placement{&S::surfaceContainerLowest, P::neutral, 100, 4},
    Placement{&S::surfaceContainerLow, P::neutral, 96, 10},
    Placement{&S::surfaceContainer, P::neutral, 94, 12},
    Placement{&S::surfaceContainerHigh, P::neutral, 92, 17},
    Placement{&S::surfaceContainerHighest, P::neutral, 90, 22},
    Placement{&S::inverseSurface, P::neutral, 20, 90},
    Placement{&S::inverseOnSurface, P::neutral, 95, 20},
    Placement{&S::outline, P::neutralVariant, 50, 60},
    Placement{&S::outlineVariant, P::neutralVariant, 80, 30},
    Placement{&S::shadow, P::neutral, 0, 0},
    Placement{&S::scrim, P::neutral, 0, 0},
    Placement{&S::surfaceTint, P::primary, 40, 80},
    Placement{&S::background, P::neutral, 98, 6},
    Placement{&S::onBackground, P::neutral, 10, 90},
};

// Stringizes the field name so a role's name always matches its member; for example,
// JW_ROLE(onPrimary) yields Role{"onPrimary", &S::onPrimary}.
#define JW_ROLE(name) \
  S::Role {           \
#name, &S::name   \
  }
// Listed in the same order as the fields of ColorScheme; roles() hands out this array itself.
constexpr std::array kRoles{
    JW_ROLE(primary),
    JW_ROLE(onPrimary),
    JW_ROLE(primaryContainer),
    JW_ROLE(onPrimaryContainer),
    JW_ROLE(inversePrimary),
    JW_ROLE(secondary),
    JW_ROLE(onSecondary),
    JW_ROLE(secondaryContainer),
    JW_ROLE(onSecondaryContainer),
    JW_ROLE(tertiary),
    JW_ROLE(onTertiary),
    JW_ROLE(tertiaryContainer),
    JW_ROLE(onTertiaryContainer),
    JW_ROLE(error),
    JW_ROLE(onError),
    JW_ROLE(errorContainer),
    JW_ROLE(onErrorContainer),
    JW_ROLE(primaryFixed),
    JW_ROLE(primaryFixedDim),
    JW_ROLE(onPrimaryFixed),
    JW_ROLE(onPrimaryFixedVariant),
    JW_ROLE(secondaryFixed),
    JW_ROLE(secondaryFixedDim),
    JW_ROLE(onSecondaryFixed),
    JW_ROLE(onSecondaryFixedVariant),
    JW_ROLE(tertiaryFixed),
    JW_ROLE(tertiaryFixedDim),
    JW_ROLE(onTertiaryFixed),
    JW_ROLE(onTertiaryFixedVariant),
    JW_ROLE(surface),
    JW_ROLE(onSurface),
    JW_ROLE(surfaceVariant),
    JW_ROLE(onSurfaceVariant),
    JW_ROLE(surfaceDim),
    JW_ROLE(surfaceBright),
    JW_ROLE(surfaceContainerLowest),
    JW_ROLE(surfaceContainerLow),
    JW_ROLE(surfaceContainer),
    JW_ROLE(surfaceContainerHigh),
    JW_ROLE(surfaceContainerHighest),
    JW_ROLE(inverseSurface),
    JW_ROLE(inverseOnSurface),
    JW_ROLE(outline),
    JW_ROLE(outlineVariant),
    JW_ROLE(shadow),
    JW_ROLE(scrim),
    JW_ROLE(surfaceTint),
    JW_ROLE(background),
    JW_ROLE(onBackground),
};
#undef JW_ROLE

}  // namespace

// Only the seed's hue is used; its chroma and tone play no part, since every palette sets its own
// chroma and each role its own tone.
ColorScheme ColorScheme::fromSeed(Color seed, Brightness brightness) {
  const Hct source = Hct::fromArgb(seed.argb);
  // These must stay in the Palette enum's order, because placements index this array by casting
  // the enum. The tertiary hue wraps: a seed hue of 330 gives 390, folded to 30. The error palette
  // ignores the seed.
  const std::array palettes{
      TonalPalette(source.hue, 36.0),                                      // primary
      TonalPalette(source.hue, 16.0),                                      // secondary
      TonalPalette(color_math::sanitizeDegrees(source.hue + 60.0), 24.0),  // tertiary
      TonalPalette(source.hue, 6.0),                                       // neutral
      TonalPalette(source.hue, 8.0),                                       // neutral variant
      TonalPalette(25.0, 84.0),                                            // error
  };
  ColorScheme scheme;
  scheme.brightness = brightness;
  for (const Placement& p : kPlacements) {
    // Fixed roles have equal tones, so only the other roles differ between brightnesses; primary,
    // for instance, is tone 40 in light and 80 in dark.
    const double tone = brightness == Brightness::light ? p.lightTone : p.darkTone;
    // The member pointer writes straight into the matching field of scheme.
    scheme.*p.role = Color{palettes[static_cast<std::size_t>(p.palette)].tone(tone)};
  }
  return scheme;
}

// The array has static storage, so the span stays valid for the whole program.
std::span<const ColorScheme::Role> ColorScheme::roles() {
  return kRoles;
}

}  // namespace jw::ui
