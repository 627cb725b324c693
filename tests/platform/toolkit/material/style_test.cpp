#include <gtest/gtest.h>

#include "platform/toolkit/material/style/elevation.h"
#include "platform/toolkit/material/style/shapes.h"

namespace jw::material {
namespace {

TEST(Shapes, FullRoundsTheShorterSideAndPartialFamiliesOnlyTheirCorners) {
  EXPECT_EQ(cornerRadii(CornerFamily::full, 120, 40), raster::CornerRadii::all(20));
  EXPECT_EQ(cornerRadii(CornerFamily::full, 30, 56), raster::CornerRadii::all(15));
  EXPECT_EQ(cornerRadii(CornerFamily::full, -4, 10), raster::CornerRadii::all(0));
  EXPECT_EQ(cornerRadii(CornerFamily::extraLargeTop, 300, 200),
            (raster::CornerRadii{28, 28, 0, 0}));
  EXPECT_EQ(cornerRadii(CornerFamily::largeEnd, 300, 56), (raster::CornerRadii{0, 16, 16, 0}));
  EXPECT_EQ(cornerRadii(CornerFamily::medium, 10, 10), raster::CornerRadii::all(12));
}

TEST(Elevation, TintGrowsWithTheLevelAndLevelZeroIsFlat) {
  const raster::Color surface{0xFFF4FBF8};
  const raster::Color tint{0xFF006A60};
  EXPECT_EQ(tintedSurface(surface, tint, Elevation::level0), surface);
  EXPECT_EQ(lookOf(Elevation::level0).shadow[0].opacity, 0);
  // 14% of the tint at the top level, rounded per channel.
  EXPECT_EQ(tintedSurface(surface, tint, Elevation::level5), (raster::Color{0xFFD2E7E3}));
  float previous = 0;
  for (Elevation level : {Elevation::level1, Elevation::level2, Elevation::level3,
                          Elevation::level4, Elevation::level5}) {
    EXPECT_GT(lookOf(level).height, previous);
    previous = lookOf(level).height;
  }
}

}  // namespace
}  // namespace jw::material
