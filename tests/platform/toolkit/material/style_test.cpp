/*
 * Checks the shape and elevation helpers. cornerRadii turns a corner family and a box size into
 * per-corner radii. The elevation functions give the tinted surface colour, the shadow list and
 * the look for each level.
 */
#include <gtest/gtest.h>

#include "platform/toolkit/material/style/elevation.h"
#include "platform/toolkit/material/style/shapes.h"

namespace jw::ui {
namespace {

TEST(Shapes, FullRoundsTheShorterSideAndPartialFamiliesOnlyTheirCorners) {
  // Full uses half the shorter side, so 120 by 40 gives 20 and 30 by 56 gives 15, and a negative
  // side gives 0. Partial families round only their own corners, and medium keeps 12 even on a 10
  // by 10 box.
  EXPECT_EQ(cornerRadii(CornerFamily::full, 120, 40), BorderRadius::all(20));
  EXPECT_EQ(cornerRadii(CornerFamily::full, 30, 56), BorderRadius::all(15));
  EXPECT_EQ(cornerRadii(CornerFamily::full, -4, 10), BorderRadius::all(0));
  EXPECT_EQ(cornerRadii(CornerFamily::extraLargeTop, 300, 200), (BorderRadius{28, 28, 0, 0}));
  EXPECT_EQ(cornerRadii(CornerFamily::largeEnd, 300, 56), (BorderRadius{0, 16, 16, 0}));
  EXPECT_EQ(cornerRadii(CornerFamily::medium, 10, 10), BorderRadius::all(12));
}

TEST(Elevation, TintGrowsWithTheLevelAndLevelZeroIsFlat) {
  const Color surface{0xFFF4FBF8};
  const Color tint{0xFF006A60};
  // At level 0, the surface comes back untinted and there are no shadows.
  EXPECT_EQ(tintedSurface(surface, tint, Elevation::level0), surface);
  EXPECT_TRUE(shadowsOf(Elevation::level0, Color{0xFF000000}).empty());
  const std::vector<BoxShadow> raised = shadowsOf(Elevation::level3, Color{0xFF000000});
  // Level 3 gives two shadows, checked by the first's offset and the second's blur and colour.
  ASSERT_EQ(raised.size(), 2u);
  EXPECT_EQ(raised[0].offset, (Offset{0, 1}));
  EXPECT_EQ(raised[1].blurRadius, 8);
  EXPECT_EQ(raised[1].color, (Color{0x26000000}));
  // 14% of the tint at the top level, rounded per channel.
  EXPECT_EQ(tintedSurface(surface, tint, Elevation::level5), (Color{0xFFD2E7E3}));
  // The height in lookOf must rise strictly from level 1 through level 5.
  float previous = 0;
  for (Elevation level : {Elevation::level1, Elevation::level2, Elevation::level3,
                          Elevation::level4, Elevation::level5}) {
    EXPECT_GT(lookOf(level).height, previous);
    previous = lookOf(level).height;
  }
}

}  // namespace
}  // namespace jw::ui
