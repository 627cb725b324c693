/*
 * Blurs an 8-bit mask in place with three successive box blurs, which together approximate a
 * gaussian. boxBlurRadii picks the three radii for a sigma. boxBlur runs every row through those
 * passes, then copies each column into a buffer, blurs it the same way and writes it back. Each
 * pass keeps a running sum along the line, so its cost does not grow with the radius.
 */
#include "platform/engine/raster/box_blur.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace jw::raster {
namespace {

// One box pass over `count` values, from `in` into `out`.
void boxLine(const std::uint8_t* in, std::uint8_t* out, int count, int radius) {
  // The window is [i - radius, i + radius], and positions outside the line add nothing, so they
  // count as zero.
  const int size = 2 * radius + 1;
  // Division by `size` as a fixed-point multiply.
  const std::uint64_t reciprocal = ((std::uint64_t{1} << 32) + size / 2) / size;
  // Before the loop the sum already holds in[0, radius); each step adds the value entering on the
  // right before writing and drops the one leaving on the left after.
  std::uint32_t sum = 0;
  for (int i = 0; i < radius && i < count; ++i) {
    sum += in[i];
  }
  for (int i = 0; i < count; ++i) {
    if (i + radius < count) {
      sum += in[i + radius];
    }
    // Rounded sum / size. For radius 1 the reciprocal is 1431655765, and three 255s (sum 765) give
    // 255.
    out[i] = static_cast<std::uint8_t>((sum * reciprocal + (std::uint64_t{1} << 31)) >> 32);
    if (i - radius >= 0) {
      sum -= in[i - radius];
    }
  }
}

void blurLine(std::uint8_t* line, std::uint8_t* scratch, int count,
              const std::array<int, 3>& radii) {
  for (int r : radii) {
    if (r > 0) {
      boxLine(line, scratch, count, r);
      std::copy(scratch, scratch + count, line);
    }
  }
}

}  // namespace

std::array<int, 3> boxBlurRadii(float sigma) {
  std::array<int, 3> radii{0, 0, 0};
  if (!(sigma > 0) || !std::isfinite(sigma)) {
    return radii;
  }
  sigma = std::min(sigma, 256.f);
  constexpr int n = 3;
  const float variance = 12 * sigma * sigma;
  // The ideal box width is sqrt(12 sigma^2 / 3 + 1), taken down to the next odd number. m boxes of
  // that width and the rest two wider bring the total variance closest to 12 sigma^2. For sigma 2,
  // 17 gives 4, which becomes 3, and m rounds 1.5 to 2, so the radii are {1, 1, 2}.
  int lower = static_cast<int>(std::floor(std::sqrt(variance / n + 1)));
  if (lower % 2 == 0) {
    --lower;
  }
  const float upperCount =
      (variance - n * lower * lower - 4 * n * lower - 3 * n) / (-4.f * lower - 4.f);
  const int m = static_cast<int>(std::lround(upperCount));
  for (int i = 0; i < n; ++i) {
    radii[i] = ((i < m ? lower : lower + 2) - 1) / 2;
  }
  return radii;
}

void boxBlur(AlphaMask& mask, const std::array<int, 3>& radii) {
  const int w = mask.width();
  const int h = mask.height();
  // Sized for the longer side, so the same two buffers serve both rows and columns.
  std::vector<std::uint8_t> line(static_cast<std::size_t>(std::max(w, h)));
  std::vector<std::uint8_t> scratch(line.size());
  for (int y = 0; y < h; ++y) {
    blurLine(mask.row(y), scratch.data(), w, radii);
  }
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) {
      line[y] = mask.row(y)[x];
    }
    blurLine(line.data(), scratch.data(), h, radii);
    for (int y = 0; y < h; ++y) {
      mask.row(y)[x] = line[y];
    }
  }
}

}  // namespace jw::raster
