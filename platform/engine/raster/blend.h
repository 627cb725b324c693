#pragma once

#include <cstddef>
#include <cstdint>

namespace jw::raster {

// Every channel of a premultiplied pixel times a / 255, correctly rounded; two channels at once.
inline std::uint32_t scalePixel(std::uint32_t p, std::uint32_t a) {
  std::uint32_t rb = (p & 0x00FF00FFu) * a + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  std::uint32_t ag = ((p >> 8) & 0x00FF00FFu) * a + 0x00800080u;
  ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
  return rb | ag;
}

// Premultiplied source-over.
inline std::uint32_t sourceOver(std::uint32_t src, std::uint32_t dst) {
  return src + scalePixel(dst, 255 - (src >> 24));
}

// Blends premultiplied `color` over dst[0, count) through per-pixel coverage and, when given,
// a second coverage (the clip) multiplied in.
void blendCoverage(std::uint32_t* dst, const std::uint8_t* coverage, const std::uint8_t* clip,
                   int count, std::uint32_t color);

// Blends `color` at uniform coverage over dst[0, count), with an optional clip coverage.
void blendSolid(std::uint32_t* dst, const std::uint8_t* clip, int count, std::uint32_t color);

// Blends premultiplied pixels over dst at `opacity` (0..255).
void blendPixels(std::uint32_t* dst, const std::uint32_t* src, int count, std::uint32_t opacity);

}  // namespace jw::raster
