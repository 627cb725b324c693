/*
 * Builds the blurred coverage of a rounded rectangle cheaply and hands it out row by row. The
 * constructor shortens the straight middle of each side, rasterises that smaller shape into an
 * AlphaMask with a margin for the blur, and blurs it with three box passes. emitRow then rebuilds
 * any row of the full-size shadow by repeating one split row and column of the mask across the
 * removed stretches. ShadowMaskCache keys masks by the shape moved to a whole-pixel origin and
 * keeps them in most-recently-used order.
 */
#include "platform/engine/raster/shadow_mask.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/raster/box_blur.h"
#include "platform/engine/raster/edge_list.h"
#include "platform/engine/raster/scan_converter.h"

namespace jw::raster {
namespace {

// Copies the scan converter's spans straight into mask rows; the clip given to render() is the
// mask's own size, so spans land inside it.
class MaskWriter : public CoverageSink {
 public:
  explicit MaskWriter(AlphaMask& mask) : mask_(mask) {}
  void coverageSpan(int y, int x, int count, const std::uint8_t* coverage) override {
    std::memcpy(mask_.row(y) + x, coverage, static_cast<std::size_t>(count));
  }
  void solidSpan(int y, int x, int count, std::uint8_t coverage) override {
    std::memset(mask_.row(y) + x, coverage, static_cast<std::size_t>(count));
  }

 private:
  AlphaMask& mask_;
};

// How much of a side can be cut from the middle while leaving a straight stretch of at least
// 2 * spread + 4 pixels between the corners (which the blur cannot see past).
int removableMiddle(float side, float cornerA, float cornerB, int spread) {
  // Example: side 100, corners 8 and 8, spread 6 gives needed = 8 + 8 + 12 + 4 = 32, so floor(100
  // - 32) = 68 pixels are removed.
  const float needed = cornerA + cornerB + 2.f * spread + 4;
  // The +1 means that whenever anything is removed, it is at least one whole pixel.
  return side > needed + 1 ? static_cast<int>(std::floor(side - needed)) : 0;
}

}  // namespace

ShadowMask::ShadowMask(const Rect& shape, const CornerRadii& radii, float sigma) {
  const auto boxes = boxBlurRadii(sigma);
  // How far in pixels the three box passes together carry coverage past an edge.
  const int spread = boxes[0] + boxes[1] + boxes[2];
  // Each side is measured against the larger of the two corners it touches, so the kept straight
  // stretch clears both of them.
  const float left = std::max(radii.topLeft, radii.bottomLeft);
  const float right = std::max(radii.topRight, radii.bottomRight);
  const float top = std::max(radii.topLeft, radii.topRight);
  const float bottom = std::max(radii.bottomLeft, radii.bottomRight);
  extraX_ = removableMiddle(shape.width(), left, right, spread);
  extraY_ = removableMiddle(shape.height(), top, bottom, spread);
  // Only the right and bottom edges move in, so the left and top corners stay at their device
  // positions.
  const Rect small{shape.left, shape.top, shape.right - static_cast<float>(extraX_),
                   shape.bottom - static_cast<float>(extraY_)};

  // A margin of spread + 1 on every side holds the coverage that the blur pushes outward.
  const int originX = static_cast<int>(std::floor(small.left)) - spread - 1;
  const int originY = static_cast<int>(std::floor(small.top)) - spread - 1;
  const int width = static_cast<int>(std::ceil(small.right)) + spread + 1 - originX;
  const int height = static_cast<int>(std::ceil(small.bottom)) + spread + 1 - originY;
  mask_ = AlphaMask(width, height);
  // bounds_ is in device pixels at full size: the mask plus the removed stretches.
  bounds_ = {originX, originY, originX + width + extraX_, originY + height + extraY_};

  Path outline;
  // The outline is moved into mask coordinates, so the mask's top-left pixel is (0, 0).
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

void ShadowMask::emitRow(int y, int x, int count, int shiftX, int shiftY,
                         CoverageSink& sink) const {
  // The device row is mapped to a mask row. Rows before the split are used as they are, rows in
  // the removed stretch reuse splitY_, and rows after it move back by extraY_. Example: with
  // splitY_ = 20 and extraY_ = 50, row 10 maps to 10, row 40 to 20 and row 75 to 25.
  int v = y - bounds_.top;
  if (v >= splitY_ + extraY_) {
    v -= extraY_;
  } else if (v > splitY_) {
    v = splitY_;
  }
  const std::uint8_t* source = mask_.row(v);
  const int u = x - bounds_.left;
  const int end = u + count;
  // Three stretches: up to the split column, the repeated middle, after it.
  const int beforeEnd = std::min(end, splitX_ + 1);
  if (u < beforeEnd) {
    sink.coverageSpan(y + shiftY, x + shiftX, beforeEnd - u, source + u);
  }
  const int middleStart = std::max(u, splitX_ + 1);
  // The middle holds extraX_ - 1 columns. Together with the split column itself and the after
  // stretch, which begins by reading source column splitX_ again, the split column appears extraX_
  // + 1 times in all.
  const int middleEnd = std::min(end, splitX_ + extraX_);
  // A zero-coverage middle emits nothing.
  if (middleStart < middleEnd && source[splitX_] != 0) {
    sink.solidSpan(y + shiftY, bounds_.left + middleStart + shiftX, middleEnd - middleStart,
                   source[splitX_]);
  }
  // With no removal (extraX_ == 0), the after stretch starts right after the first one and reads
  // columns straight through.
  const int afterStart = std::max(u, splitX_ + std::max(extraX_, 1));
  if (afterStart < end) {
    sink.coverageSpan(y + shiftY, bounds_.left + afterStart + shiftX, end - afterStart,
                      source + afterStart - extraX_);
  }
}

std::shared_ptr<const ShadowMask> ShadowMaskCache::get(const Rect& shape, const CornerRadii& radii,
                                                       float sigma, int& shiftX, int& shiftY) {
  // Taking off the whole-pixel part leaves the top-left corner in [0, 1), so shapes that differ
  // only by whole pixels share one entry.
  shiftX = static_cast<int>(std::floor(shape.left));
  shiftY = static_cast<int>(std::floor(shape.top));
  const Rect local = shape.translated(static_cast<float>(-shiftX), static_cast<float>(-shiftY));
  // Linear search with exact float equality, over at most kCapacity entries.
  const auto hit = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return e.shape == local && e.radii == radii && e.sigma == sigma;
  });
  if (hit != entries_.end()) {
    // Moves the hit to the front and keeps the others in order, so the back is always the least
    // recently used.
    std::rotate(entries_.begin(), hit, hit + 1);
    return entries_.front().mask;
  }
  if (entries_.size() == kCapacity) {
    // Evicts the least recently used entry; callers still holding its shared_ptr keep that mask
    // alive.
    entries_.pop_back();
  }
  entries_.insert(entries_.begin(),
                  {local, radii, sigma, std::make_shared<const ShadowMask>(local, radii, sigma)});
  return entries_.front().mask;
}

}  // namespace jw::raster
