#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/raster/color.h"
#include "platform/engine/raster/geometry.h"

namespace jw::raster {

// A premultiplied BGRA8 image: each pixel one 32-bit word 0xAARRGGBB (B, G, R, A in memory),
// rows top to bottom without padding.
class Bitmap {
 public:
  Bitmap() = default;
  // Transparent black.
  Bitmap(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  // Bytes from one row to the next.
  int stride() const { return width_ * 4; }
  IRect bounds() const { return {0, 0, width_, height_}; }
  bool isEmpty() const { return width_ <= 0 || height_ <= 0; }

  std::uint32_t* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  const std::uint32_t* row(int y) const {
    return pixels_.data() + static_cast<std::size_t>(y) * width_;
  }
  std::uint8_t* data() { return reinterpret_cast<std::uint8_t*>(pixels_.data()); }
  const std::uint8_t* data() const { return reinterpret_cast<const std::uint8_t*>(pixels_.data()); }

  std::uint32_t pixel(int x, int y) const { return row(y)[x]; }
  void setPixel(int x, int y, std::uint32_t premultiplied) { row(y)[x] = premultiplied; }
  // Every pixel set to `color` (replaced, not blended).
  void fill(Color color);

  friend bool operator==(const Bitmap&, const Bitmap&) = default;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

// A borrowed 8-bit coverage image (0 = nothing, 255 = full), e.g. one rasterised glyph.
struct MaskView {
  const std::uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  // Bytes from one row to the next.
  int stride = 0;

  std::uint8_t at(int x, int y) const {
    return pixels[static_cast<std::ptrdiff_t>(y) * stride + x];
  }
};

// An owned 8-bit coverage image.
class AlphaMask {
 public:
  AlphaMask() = default;
  AlphaMask(int width, int height)
      : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height) {}

  int width() const { return width_; }
  int height() const { return height_; }
  std::uint8_t* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  const std::uint8_t* row(int y) const {
    return pixels_.data() + static_cast<std::size_t>(y) * width_;
  }
  MaskView view() const { return {pixels_.data(), width_, height_, width_}; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace jw::raster
