#include "platform/engine/raster/blend.h"

#include <algorithm>

#include "platform/engine/raster/color.h"

namespace jw::raster {

void blendCoverage(std::uint32_t* dst, const std::uint8_t* coverage, const std::uint8_t* clip,
                   int count, std::uint32_t color) {
  const bool opaque = (color >> 24) == 255;
  for (int i = 0; i < count; ++i) {
    std::uint32_t c = coverage[i];
    if (clip != nullptr) {
      c = mulDiv255(c, clip[i]);
    }
    if (c == 0) {
      continue;
    }
    if (c == 255) {
      dst[i] = opaque ? color : sourceOver(color, dst[i]);
    } else {
      dst[i] = sourceOver(scalePixel(color, c), dst[i]);
    }
  }
}

void blendSolid(std::uint32_t* dst, const std::uint8_t* clip, int count, std::uint32_t color) {
  if (clip != nullptr) {
    for (int i = 0; i < count; ++i) {
      const std::uint32_t c = clip[i];
      if (c == 255) {
        dst[i] = sourceOver(color, dst[i]);
      } else if (c != 0) {
        dst[i] = sourceOver(scalePixel(color, c), dst[i]);
      }
    }
    return;
  }
  if ((color >> 24) == 255) {
    std::fill(dst, dst + count, color);
    return;
  }
  if (color == 0) {
    return;
  }
  const std::uint32_t keep = 255 - (color >> 24);
  for (int i = 0; i < count; ++i) {
    dst[i] = color + scalePixel(dst[i], keep);
  }
}

void blendPixels(std::uint32_t* dst, const std::uint32_t* src, int count, std::uint32_t opacity) {
  if (opacity >= 255) {
    for (int i = 0; i < count; ++i) {
      const std::uint32_t s = src[i];
      if (s >> 24 == 255) {
        dst[i] = s;
      } else if (s != 0) {
        dst[i] = sourceOver(s, dst[i]);
      }
    }
    return;
  }
  for (int i = 0; i < count; ++i) {
    if (src[i] != 0) {
      dst[i] = sourceOver(scalePixel(src[i], opacity), dst[i]);
    }
  }
}

}  // namespace jw::raster
