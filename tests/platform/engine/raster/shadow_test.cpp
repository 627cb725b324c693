#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/engine/raster/box_blur.h"
#include "platform/engine/raster/canvas.h"
#include "platform/engine/raster/edge_list.h"
#include "platform/engine/raster/scan_converter.h"
#include "platform/engine/raster/shadow_mask.h"
#include "tests/platform/engine/raster/pixels.h"

namespace jw::raster {
namespace {

using testing::alphaAt;

TEST(BoxBlur, ThreeBoxesMatchTheGaussianVariance) {
  for (float sigma : {1.f, 2.5f, 4.f, 8.f, 20.f}) {
    const auto radii = boxBlurRadii(sigma);
    double variance = 0;
    for (int r : radii) {
      const double size = 2 * r + 1;
      variance += (size * size - 1) / 12;
    }
    EXPECT_NEAR(std::sqrt(variance), sigma, 0.3) << sigma;
  }
  EXPECT_EQ(boxBlurRadii(0), (std::array<int, 3>{0, 0, 0}));
}

TEST(BoxBlur, KeepsTheTotalAndSpreadsSymmetrically) {
  AlphaMask mask(41, 41);
  for (int y = 18; y < 23; ++y) {
    for (int x = 18; x < 23; ++x) {
      mask.row(y)[x] = 255;
    }
  }
  boxBlur(mask, boxBlurRadii(3));
  long total = 0;
  for (int y = 0; y < 41; ++y) {
    for (int x = 0; x < 41; ++x) {
      total += mask.row(y)[x];
      ASSERT_EQ(mask.row(y)[x], mask.row(40 - y)[40 - x]) << x << "," << y;
      // Each pass rounds, so the two directions agree only to one step.
      ASSERT_NEAR(mask.row(y)[x], mask.row(x)[y], 1) << x << "," << y;
    }
  }
  EXPECT_NEAR(static_cast<double>(total), 25 * 255, 25 * 255 * 0.03);
}

// Writes coverage into a mask at (x - left, y - top).
class MaskWriter : public CoverageSink {
 public:
  explicit MaskWriter(AlphaMask& mask, int left = 0, int top = 0)
      : mask_(mask), left_(left), top_(top) {}
  void coverageSpan(int y, int x, int count, const std::uint8_t* coverage) override {
    std::copy(coverage, coverage + count, mask_.row(y - top_) + (x - left_));
  }
  void solidSpan(int y, int x, int count, std::uint8_t coverage) override {
    std::fill_n(mask_.row(y - top_) + (x - left_), count, coverage);
  }

 private:
  AlphaMask& mask_;
  int left_;
  int top_;
};

// The shortcut that repeats a small blurred copy's middle must give what blurring the whole
// shape gives.
TEST(ShadowMask, EqualsBlurringTheWholeShape) {
  struct Case {
    Rect shape;
    CornerRadii radii;
    float sigma;
  };
  const Case cases[] = {
      {{20.3f, 10.6f, 260.8f, 130.1f}, CornerRadii::all(12), 6},
      {{5, 5, 305, 45}, {20, 0, 4, 8}, 3},
      {{0.5f, 0.5f, 30.5f, 200.5f}, CornerRadii::all(15), 8},
      {{10, 10, 40, 40}, CornerRadii::all(4), 10},  // too small to cut: blurred whole
  };
  for (const Case& c : cases) {
    const ShadowMask shadow(c.shape, c.radii, c.sigma);
    const IRect b = shadow.bounds();
    AlphaMask reference(b.width(), b.height());
    Path outline;
    outline.addRoundedRect(
        {c.shape.translated(static_cast<float>(-b.left), static_cast<float>(-b.top)), c.radii});
    EdgeList edges;
    edges.addPath(outline, Transform{});
    ScanConverter converter;
    MaskWriter writer(reference);
    converter.render(edges.edges(), FillRule::nonZero, {0, 0, b.width(), b.height()}, writer);
    boxBlur(reference, boxBlurRadii(c.sigma));

    // Drawn whole, and in pieces that start and end at every column of the first pixels.
    AlphaMask whole(b.width(), b.height());
    AlphaMask pieces(b.width(), b.height());
    MaskWriter toWhole(whole, b.left + 3, b.top - 2);
    MaskWriter toPieces(pieces, b.left, b.top);
    for (int y = b.top; y < b.bottom; ++y) {
      shadow.emitRow(y, b.left, b.width(), 3, -2, toWhole);
      for (int x = b.left, n = 1; x < b.right; x += n, ++n) {
        shadow.emitRow(y, x, std::min(n, b.right - x), 0, 0, toPieces);
      }
    }
    int worst = 0;
    for (int y = 0; y < b.height(); ++y) {
      for (int x = 0; x < b.width(); ++x) {
        worst = std::max(worst, std::abs(whole.row(y)[x] - reference.row(y)[x]));
        ASSERT_EQ(pieces.row(y)[x], whole.row(y)[x]) << x << "," << y;
      }
    }
    EXPECT_LE(worst, 2) << c.shape.width() << "x" << c.shape.height();
  }
}

TEST(CanvasShadow, FadesOutFromTheEdgeAndIsOffset) {
  Bitmap b(100, 100);
  Canvas(b).drawShadow(RoundedRect::uniform({30, 30, 70, 70}, 4), Color{0xFF000000}, 4, {0, 6});
  EXPECT_EQ(alphaAt(b, 50, 56), 255);  // deep inside the moved shape
  // The pixels either side of an edge add up to full: the blur is symmetric about it.
  EXPECT_NEAR(alphaAt(b, 29, 56) + alphaAt(b, 30, 56), 255, 6);  // left edge, x = 30
  EXPECT_NEAR(alphaAt(b, 50, 75) + alphaAt(b, 50, 76), 255, 6);  // moved bottom, y = 76
  EXPECT_GT(alphaAt(b, 30, 56), alphaAt(b, 29, 56));
  EXPECT_EQ(alphaAt(b, 50, 92), 0);  // beyond three sigma
  EXPECT_EQ(alphaAt(b, 50, 20), 0);
  EXPECT_EQ(alphaAt(b, 25, 56), alphaAt(b, 74, 56));  // symmetric left and right
  EXPECT_LT(alphaAt(b, 26, 56), alphaAt(b, 28, 56));
}

TEST(CanvasShadow, ScalesWithTheTransform) {
  Bitmap direct(120, 120);
  Canvas(direct).drawShadow(RoundedRect::uniform({20, 20, 100, 100}, 16), Color{0x80000000}, 6,
                            {0, 4});
  Bitmap scaled(120, 120);
  Canvas canvas(scaled);
  canvas.scale(2, 2);
  canvas.drawShadow(RoundedRect::uniform({10, 10, 50, 50}, 8), Color{0x80000000}, 3, {0, 2});
  int worst = 0;
  for (int y = 0; y < 120; ++y) {
    for (int x = 0; x < 120; ++x) {
      worst = std::max(worst, std::abs(alphaAt(direct, x, y) - alphaAt(scaled, x, y)));
    }
  }
  EXPECT_LE(worst, 1);
}

TEST(CanvasShadow, ShapesReachingFarOutsideTheClipCastTheSameShadow) {
  // Seen through a 100-pixel window, a card 500 or 20 million pixels wide casts what the whole
  // card casts there.
  Bitmap whole(700, 100);
  {
    Canvas canvas(whole);
    canvas.translate(300, 0);
    canvas.drawShadow({{-200, 20, 300, 60}, {10, 10, 10, 10}}, Color{0xFF000000}, 6, {0, 4});
  }
  for (float halfWidth : {250.f, 1e7f}) {
    Bitmap window(100, 100);
    Canvas(window).drawShadow({{50 - halfWidth, 20, 50 + halfWidth, 60}, {10, 10, 10, 10}},
                              Color{0xFF000000}, 6, {0, 4});
    for (int y = 0; y < 100; ++y) {
      for (int x = 0; x < 100; ++x) {
        ASSERT_NEAR(alphaAt(window, x, y), alphaAt(whole, x + 300, y), 1) << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace jw::raster
