/*
 * Checks that ColorScheme::fromSeed gives the expected colour for each named role, in light and
 * dark, against fixed tables. roleOf finds a role by name in ColorScheme::roles() and reads it
 * through that role's pointer to member, so every check goes through the role list the scheme
 * publishes. The teal table must have exactly as many rows as roles(), and a further test checks
 * that role names are unique and every colour is fully opaque.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "platform/toolkit/material/color/color_scheme.h"

namespace jw::ui {
namespace {

// A linear search of roles() by name; an unknown name records a non-fatal failure and returns 0,
// so the caller's comparison fails too instead of the test stopping.
Argb roleOf(const ColorScheme& scheme, std::string_view name) {
  for (const ColorScheme::Role& role : ColorScheme::roles()) {
    if (role.name == name) {
      return (scheme.*role.value).argb;
    }
  }
  ADD_FAILURE() << "no role " << name;
  return 0;
}

// One expected pair per role; light and dark are full ARGB values compared exactly.
struct RoleColors {
  std::string_view role;
  Argb light;
  Argb dark;
};

// The scheme of the app's seed, teal 500, as Material's own scheme tools give it.
constexpr RoleColors kTeal[] = {
    {"primary", 0xFF006A60, 0xFF82D5C8},
    {"onPrimary", 0xFFFFFFFF, 0xFF003731},
    {"primaryContainer", 0xFF9EF2E4, 0xFF005048},
    {"onPrimaryContainer", 0xFF00201C, 0xFF9EF2E4},
    {"inversePrimary", 0xFF82D5C8, 0xFF006A60},
    {"secondary", 0xFF4A635F, 0xFFB1CCC6},
    {"onSecondary", 0xFFFFFFFF, 0xFF1C3531},
    {"secondaryContainer", 0xFFCCE8E2, 0xFF334B47},
    {"onSecondaryContainer", 0xFF05201C, 0xFFCCE8E2},
    {"tertiary", 0xFF456179, 0xFFADCAE6},
    {"onTertiary", 0xFFFFFFFF, 0xFF153349},
    {"tertiaryContainer", 0xFFCCE5FF, 0xFF2D4961},
    {"onTertiaryContainer", 0xFF001E31, 0xFFCCE5FF},
    {"error", 0xFFBA1A1A, 0xFFFFB4AB},
    {"onError", 0xFFFFFFFF, 0xFF690005},
    {"errorContainer", 0xFFFFDAD6, 0xFF93000A},
    {"onErrorContainer", 0xFF410002, 0xFFFFDAD6},
    {"primaryFixed", 0xFF9EF2E4, 0xFF9EF2E4},
    {"primaryFixedDim", 0xFF82D5C8, 0xFF82D5C8},
    {"onPrimaryFixed", 0xFF00201C, 0xFF00201C},
    {"onPrimaryFixedVariant", 0xFF005048, 0xFF005048},
    {"secondaryFixed", 0xFFCCE8E2, 0xFFCCE8E2},
    {"secondaryFixedDim", 0xFFB1CCC6, 0xFFB1CCC6},
    {"onSecondaryFixed", 0xFF05201C, 0xFF05201C},
    {"onSecondaryFixedVariant", 0xFF334B47, 0xFF334B47},
    {"tertiaryFixed", 0xFFCCE5FF, 0xFFCCE5FF},
    {"tertiaryFixedDim", 0xFFADCAE6, 0xFFADCAE6},
    {"onTertiaryFixed", 0xFF001E31, 0xFF001E31},
    {"onTertiaryFixedVariant", 0xFF2D4961, 0xFF2D4961},
    {"surface", 0xFFF4FBF8, 0xFF0E1513},
    {"onSurface", 0xFF161D1C, 0xFFDDE4E1},
    {"surfaceVariant", 0xFFDAE5E1, 0xFF3F4947},
    {"onSurfaceVariant", 0xFF3F4947, 0xFFBEC9C6},
    {"surfaceDim", 0xFFD5DBD9, 0xFF0E1513},
    {"surfaceBright", 0xFFF4FBF8, 0xFF343B39},
    {"surfaceContainerLowest", 0xFFFFFFFF, 0xFF090F0E},
    {"surfaceContainerLow", 0xFFEFF5F2, 0xFF161D1C},
    {"surfaceContainer", 0xFFE9EFED, 0xFF1A2120},
    {"surfaceContainerHigh", 0xFFE3EAE7, 0xFF252B2A},
    {"surfaceContainerHighest", 0xFFDDE4E1, 0xFF303635},
    {"inverseSurface", 0xFF2B3230, 0xFFDDE4E1},
    {"inverseOnSurface", 0xFFECF2EF, 0xFF2B3230},
    {"outline", 0xFF6F7977, 0xFF899390},
    {"outlineVariant", 0xFFBEC9C6, 0xFF3F4947},
    {"shadow", 0xFF000000, 0xFF000000},
    {"scrim", 0xFF000000, 0xFF000000},
    {"surfaceTint", 0xFF006A60, 0xFF82D5C8},
    {"background", 0xFFF4FBF8, 0xFF0E1513},
    {"onBackground", 0xFF161D1C, 0xFFDDE4E1},
};

TEST(ColorScheme, TealSeedGivesEveryRoleAsMaterialsTools) {
  const ColorScheme light = ColorScheme::fromSeed(Color{0xFF009688}, Brightness::light);
  const ColorScheme dark = ColorScheme::fromSeed(Color{0xFF009688}, Brightness::dark);
  // Equal sizes plus one lookup per row means every role is checked, provided the table names no
  // role twice.
  ASSERT_EQ(std::size(kTeal), ColorScheme::roles().size());
  for (const RoleColors& expected : kTeal) {
    // The role name is attached to any failure in this iteration.
    SCOPED_TRACE(std::string(expected.role));
    EXPECT_EQ(roleOf(light, expected.role), expected.light);
    EXPECT_EQ(roleOf(dark, expected.role), expected.dark);
  }
  EXPECT_EQ(light.brightness, Brightness::light);
  EXPECT_EQ(dark.brightness, Brightness::dark);
}

// One role of one seed; unlike the teal table, each seed covers only a few roles.
struct SeedRole {
  Argb seed;
  std::string_view role;
  Argb light;
  Argb dark;
};

// Other seeds: a purple, a yellow (light tones near the gamut's edge), a dark red and a grey
// (no hue of its own).
constexpr SeedRole kOtherSeeds[] = {
    {0xFF6750A4, "primary", 0xFF65558F, 0xFFCFBDFE},
    {0xFF6750A4, "onPrimaryContainer", 0xFF201047, 0xFFE9DDFF},
    {0xFF6750A4, "tertiary", 0xFF7E5260, 0xFFEFB8C8},
    {0xFF6750A4, "surfaceContainerHighest", 0xFFE6E0E9, 0xFF36343A},
    {0xFFFFDE3F, "primary", 0xFF6D5E0F, 0xFFDBC66E},
    {0xFFFFDE3F, "onPrimaryContainer", 0xFF221B00, 0xFFF8E287},
    {0xFFFFDE3F, "secondaryContainer", 0xFFEEE2BC, 0xFF4E472A},
    {0xFFFFDE3F, "outline", 0xFF7C7767, 0xFF969080},
    {0xFFB00020, "primary", 0xFF904A48, 0xFFFFB3AF},
    {0xFFB00020, "tertiary", 0xFF735A2E, 0xFFE3C28C},
    {0xFFB00020, "onSurfaceVariant", 0xFF534342, 0xFFD7C1C0},
    {0xFF808080, "primary", 0xFF006874, 0xFF82D3E0},
    {0xFF808080, "inversePrimary", 0xFF82D3E0, 0xFF006874},
    {0xFF808080, "tertiary", 0xFF525E7D, 0xFFBAC6EA},
};

// Each row builds both schemes afresh; the trace shows the seed in decimal, as std::to_string
// prints it.
TEST(ColorScheme, OtherSeedsMatchMaterialsTools) {
  for (const SeedRole& expected : kOtherSeeds) {
    SCOPED_TRACE(std::to_string(expected.seed) + " " + std::string(expected.role));
    EXPECT_EQ(roleOf(ColorScheme::fromSeed(Color{expected.seed}, Brightness::light), expected.role),
              expected.light);
    EXPECT_EQ(roleOf(ColorScheme::fromSeed(Color{expected.seed}, Brightness::dark), expected.role),
              expected.dark);
  }
}

// insert's second is false for a name already present, so a duplicate fails with that name; each
// role of the dark teal scheme must have alpha 0xFF.
TEST(ColorScheme, RolesAreNamedOnceEachAndOpaque) {
  std::set<std::string_view> names;
  const ColorScheme scheme = ColorScheme::fromSeed(Color{0xFF009688}, Brightness::dark);
  for (const ColorScheme::Role& role : ColorScheme::roles()) {
    EXPECT_TRUE(names.insert(role.name).second) << role.name;
    EXPECT_EQ((scheme.*role.value).alpha(), 0xFF) << role.name;
  }
}

}  // namespace
}  // namespace jw::ui
