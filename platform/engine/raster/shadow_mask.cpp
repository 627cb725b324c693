#include "platform/engine/raster/shadow_mask.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/raster/box_blur.h"
#include "platform/engine/raster/edge_list.h"
#include "platform/engine/raster/scan_converter.h"

namespace jw::raster {
namespace {

class MaskWriter : public CoverageSink {
 public:
  explicit MaskWriter(AlphaMask& mask) : mask_(mask) {}
  void coverageRow(int y, int x, int count, const std::uint8_t* coverage) override {
    std::memcpy(mask_.row(y) + x, coverage, static_cast<std::size_t>(count));
  }

 private:
  AlphaMask& mask_;
};

// How much of a side can be cut from the middle while leaving a straight stretch of at least
// 2 * spread + 4 pixels between the corners (which the blur cannot see past).
int removableMiddle(float side, float cornerA, float cornerB, int spread) {
  const float needed = cornerA + cornerB + 2.f * spread + 4;
  return side > needed + 1 ? static_cast<int>(std::floor(side - needed)) : 0;
}

}  // namespace

ShadowMask::ShadowMask(const Rect& shape, const CornerRadii& radii, float sigma) {
  const auto boxes = boxBlurRadii(sigma);
  const int spread = boxes[0] + boxes[1] + boxes[2];
  const float left = std::max(radii.topLeft, radii.bottomLeft);
  const float right = std::max(radii.topRight, radii.bottomRight);
  const float top = std::max(radii.topLeft, radii.topRight);
  const float bottom = std::max(radii.bottomLeft, radii.bottomRight);
  extraX_ = removableMiddle(shape.width(), left, right, spread);
  extraY_ = removableMiddle(shape.height(), top, bottom, spread);
  const Rect small{shape.left, shape.top, shape.right - static_cast<float>(extraX_),
                   shape.bottom - static_cast<float>(extraY_)};

  const int originX = static_cast<int>(std::floor(small.left)) - spread - 1;
  const int originY = static_cast<int>(std::floor(small.top)) - spread - 1;
  const int width = static_cast<int>(std::ceil(small.right)) + spread + 1 - originX;
  const int height = static_cast<int>(std::ceil(small.bottom)) + spread + 1 - originY;
  mask_ = AlphaMask(width, height);
  bounds_ = {originX, originY, originX + width + extraX_, originY + height + extraY_};

  Path outline;
  outline.addRoundedRect(
      {small.translated(static_cast<float>(-originX), static_cast<float>(-originY)), radii});
  EdgeList edges;
  edges.addPath(outline, Transform{});
  ScanConverter converter;
  MaskWriter writer(mask_);
  converter.render(edges.edges(), FillRule::nonZero, {0, 0, width, height}, writer);
  boxBlur(mask_, boxes);

  // The first column (row) past the corner and the blur's reach: constant from there on for at
  // least the removed stretch.
  splitX_ = static_cast<int>(std::ceil(shape.left + left)) + spread - originX;
  splitY_ = static_cast<int>(std::ceil(shape.top + top)) + spread - originY;
}

void ShadowMask::row(int y, int x, int count, std::uint8_t* out) const {
  int v = y - bounds_.top;
  if (v >= splitY_ + extraY_) {
    v -= extraY_;
  } else if (v > splitY_) {
    v = splitY_;
  }
  const std::uint8_t* source = mask_.row(v);
  int u = x - bounds_.left;
  const int end = u + count;
  // Three stretches: before the split, the repeated middle, after it.
  while (u < end && u <= splitX_) {
    *out++ = source[u++];
  }
  const int middleEnd = std::min(end, splitX_ + extraX_);
  if (u < middleEnd) {
    std::memset(out, source[splitX_], static_cast<std::size_t>(middleEnd - u));
    out += middleEnd - u;
    u = middleEnd;
  }
  for (; u < end; ++u) {
    *out++ = source[u - extraX_];
  }
}

}  // namespace jw::raster
