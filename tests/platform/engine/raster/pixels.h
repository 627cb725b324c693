/*
 * Test helpers for 32-bit pixels: alpha is the top byte, channelDistance compares byte by byte,
 * and hex formats a value for messages.
 */
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/engine/raster/bitmap.h"
#include "platform/engine/raster/color.h"

namespace jw::raster::testing {

inline std::uint8_t alphaAt(const Bitmap& b, int x, int y) {
  return b.pixel(x, y) >> 24;
}

// Largest difference of any channel between two premultiplied pixels.
inline int channelDistance(std::uint32_t a, std::uint32_t b) {
  int worst = 0;
  // All four bytes are compared, alpha included.
  for (int shift = 0; shift < 32; shift += 8) {
    worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                     static_cast<int>((b >> shift) & 0xFF)));
  }
  return worst;
}

inline std::string hex(std::uint32_t v) {
  static const char digits[] = "0123456789ABCDEF";
  std::string s = "0x";
  // Eight digits, most significant first: 0xFF0000FF prints as "0xFF0000FF".
  for (int shift = 28; shift >= 0; shift -= 4) {
    s += digits[(v >> shift) & 0xF];
  }
  return s;
}

}  // namespace jw::raster::testing
