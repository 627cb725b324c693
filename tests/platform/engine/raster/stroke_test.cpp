#include <gtest/gtest.h>

#include "platform/engine/raster/canvas.h"
#include "tests/platform/engine/raster/pixels.h"

namespace jw::raster {
namespace {

using testing::alphaAt;

constexpr Color kWhite{0xFFFFFFFF};

// Columns of row `y` that are at least half covered.
std::pair<int, int> coveredSpan(const Bitmap& b, int y) {
  int first = -1;
  int last = -1;
  for (int x = 0; x < b.width(); ++x) {
    if (alphaAt(b, x, y) >= 128) {
      if (first < 0) {
        first = x;
      }
      last = x;
    }
  }
  return {first, last};
}

TEST(CanvasStroke, CapsDecideHowFarALineReaches) {
  struct Case {
    StrokeCap cap;
    int first;
    int last;
  };
  // A line from x = 10 to 30, 4 wide: butt ends at the points, round and square 2 beyond.
  const Case cases[] = {
      {StrokeCap::butt, 10, 29},
      {StrokeCap::round, 8, 31},
      {StrokeCap::square, 8, 31},
  };
  for (const Case& c : cases) {
    Bitmap b(40, 20);
    Canvas(b).strokePath(Path().moveTo({10, 10}).lineTo({30, 10}), {4, c.cap}, kWhite);
    EXPECT_EQ(coveredSpan(b, 10), std::make_pair(c.first, c.last)) << int(c.cap);
    EXPECT_EQ(alphaAt(b, 20, 8), 255);
    EXPECT_EQ(alphaAt(b, 20, 11), 255);
    EXPECT_EQ(alphaAt(b, 20, 12), 0);
    // Round caps leave the corners of the square cap empty.
    EXPECT_EQ(alphaAt(b, 8, 8) > 200, c.cap == StrokeCap::square) << int(c.cap);
  }
}

TEST(CanvasStroke, JoinsFillTheOuterCorner) {
  struct Case {
    StrokeJoin join;
    int tipMin;  // pixel (22, 17), at the miter's tip
    int tipMax;
    int rimMin;  // pixel (21, 18), where the bevel's edge crosses
    int rimMax;
  };
  // A right angle at (20, 20), 6 wide; its outer corner points up and to the right.
  const Case cases[] = {
      {StrokeJoin::miter, 255, 255, 255, 255},
      {StrokeJoin::round, 0, 40, 250, 255},
      {StrokeJoin::bevel, 0, 0, 90, 170},
  };
  for (const Case& c : cases) {
    Bitmap b(40, 40);
    Path p;
    p.moveTo({5, 20}).lineTo({20, 20}).lineTo({20, 35});
    Canvas(b).strokePath(p, {6, StrokeCap::butt, c.join}, kWhite);
    EXPECT_GE(alphaAt(b, 22, 17), c.tipMin) << int(c.join);
    EXPECT_LE(alphaAt(b, 22, 17), c.tipMax) << int(c.join);
    EXPECT_GE(alphaAt(b, 21, 18), c.rimMin) << int(c.join);
    EXPECT_LE(alphaAt(b, 21, 18), c.rimMax) << int(c.join);
    EXPECT_EQ(alphaAt(b, 19, 19), 255);  // where the pieces overlap: no seam, no hole
    EXPECT_EQ(alphaAt(b, 20, 20), 255);
  }
}

TEST(CanvasStroke, SharpMitersFallBackToBevelsBeyondTheLimit) {
  Path spike;
  spike.moveTo({10, 40}).lineTo({20, 5}).lineTo({30, 40});
  Bitmap mitered(40, 48);
  Canvas(mitered).strokePath(spike, {4, StrokeCap::butt, StrokeJoin::miter, 10}, kWhite);
  Bitmap limited(40, 48);
  Canvas(limited).strokePath(spike, {4, StrokeCap::butt, StrokeJoin::miter, 2}, kWhite);
  // The miter reaches 7 units above the apex at (20, 5); the bevel stops half a unit above it.
  EXPECT_GT(alphaAt(mitered, 20, 1), 100);
  EXPECT_EQ(alphaAt(limited, 20, 1), 0);
  EXPECT_EQ(alphaAt(limited, 20, 3), 0);
  EXPECT_EQ(alphaAt(limited, 20, 6), 255);
}

TEST(CanvasStroke, ClosedContoursJoinWhereTheyStart) {
  Bitmap b(30, 30);
  Path square;
  square.moveTo({5, 5}).lineTo({25, 5}).lineTo({25, 25}).lineTo({5, 25}).close();
  Canvas(b).strokePath(square, {4, StrokeCap::butt, StrokeJoin::miter}, kWhite);
  EXPECT_EQ(alphaAt(b, 3, 3), 255);  // the corner at the start is mitred like the others
  EXPECT_EQ(alphaAt(b, 26, 26), 255);
  EXPECT_EQ(alphaAt(b, 15, 15), 0);
}

TEST(CanvasStroke, ShapeStrokesAreCentredOnTheOutline) {
  Bitmap b(40, 40);
  Canvas canvas(b);
  canvas.strokeRect({10, 10, 30, 30}, 2, kWhite);  // covers [9, 11) around each side
  EXPECT_EQ(alphaAt(b, 9, 20), 255);
  EXPECT_EQ(alphaAt(b, 10, 20), 255);
  EXPECT_EQ(alphaAt(b, 8, 20), 0);
  EXPECT_EQ(alphaAt(b, 11, 20), 0);
  EXPECT_EQ(alphaAt(b, 9, 9), 255);  // square outer corner
  Bitmap c(40, 40);
  Canvas(c).strokeCircle({20, 20}, 10, 2, kWhite);
  EXPECT_GE(alphaAt(c, 20, 9), 220);
  EXPECT_GE(alphaAt(c, 20, 10), 220);
  EXPECT_EQ(alphaAt(c, 20, 20), 0);
  Bitmap r(40, 40);
  Canvas(r).strokeRoundedRect(RoundedRect::uniform({10, 10, 30, 30}, 6), 2, kWhite);
  EXPECT_EQ(alphaAt(r, 20, 10), 255);
  EXPECT_EQ(alphaAt(r, 9, 9), 0);  // rounded: the corner stays empty
  EXPECT_EQ(alphaAt(r, 20, 20), 0);
}

}  // namespace
}  // namespace jw::raster
