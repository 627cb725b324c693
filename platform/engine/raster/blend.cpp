#include "platform/engine/raster/blend.h"

#include <algorithm>
#include <cstring>

#include "platform/engine/raster/color.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace jw::raster {
namespace {

// The scalar forms, for tails and where SSE2 is missing; the vector forms below compute exactly
// the same values, four pixels at a time.
inline std::uint32_t coverageAt(const std::uint8_t* coverage, const std::uint8_t* clip, int i) {
  return clip != nullptr ? mulDiv255(coverage[i], clip[i]) : coverage[i];
}

inline void blendOne(std::uint32_t& dst, std::uint32_t color, std::uint32_t c) {
  if (c == 0) {
    return;
  }
  dst = sourceOver(c == 255 ? color : scalePixel(color, c), dst);
}

#if defined(__SSE2__)

// x * y / 255 in each 16-bit lane, correctly rounded, for lanes in [0, 255].
inline __m128i mulDiv255x8(__m128i x, __m128i y) {
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, y), _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Source-over for two pixels held as eight 16-bit lanes.
inline __m128i over16(__m128i src, __m128i dst) {
  __m128i alpha = _mm_shufflelo_epi16(src, _MM_SHUFFLE(3, 3, 3, 3));
  alpha = _mm_shufflehi_epi16(alpha, _MM_SHUFFLE(3, 3, 3, 3));
  return _mm_add_epi16(src, mulDiv255x8(dst, _mm_sub_epi16(_mm_set1_epi16(255), alpha)));
}

// Four coverage bytes spread to the lanes of four pixels: (low two pixels, high two pixels).
inline void spreadCoverage(const std::uint8_t* bytes, __m128i& low, __m128i& high) {
  std::uint32_t four;
  std::memcpy(&four, bytes, 4);
  __m128i c = _mm_cvtsi32_si128(static_cast<int>(four));
  c = _mm_unpacklo_epi8(c, c);
  c = _mm_unpacklo_epi16(c, c);
  low = _mm_unpacklo_epi8(c, _mm_setzero_si128());
  high = _mm_unpackhi_epi8(c, _mm_setzero_si128());
}

inline __m128i load4(const std::uint32_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline void store4(std::uint32_t* p, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

#endif

}  // namespace

void blendCoverage(std::uint32_t* dst, const std::uint8_t* coverage, const std::uint8_t* clip,
                   int count, std::uint32_t color) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i color16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(color)), zero);
  for (; i + 4 <= count; i += 4) {
    std::uint32_t four;
    std::memcpy(&four, coverage + i, 4);
    if (four == 0) {
      continue;
    }
    __m128i cLow;
    __m128i cHigh;
    spreadCoverage(coverage + i, cLow, cHigh);
    if (clip != nullptr) {
      __m128i kLow;
      __m128i kHigh;
      spreadCoverage(clip + i, kLow, kHigh);
      cLow = mulDiv255x8(cLow, kLow);
      cHigh = mulDiv255x8(cHigh, kHigh);
    }
    const __m128i d = load4(dst + i);
    const __m128i low = over16(mulDiv255x8(color16, cLow), _mm_unpacklo_epi8(d, zero));
    const __m128i high = over16(mulDiv255x8(color16, cHigh), _mm_unpackhi_epi8(d, zero));
    store4(dst + i, _mm_packus_epi16(low, high));
  }
#endif
  for (; i < count; ++i) {
    blendOne(dst[i], color, coverageAt(coverage, clip, i));
  }
}

void blendSolid(std::uint32_t* dst, const std::uint8_t* clip, int count, std::uint32_t color) {
  if (color == 0) {
    return;
  }
  if (clip != nullptr) {
    // Uniform coverage times the clip is the clip.
    blendCoverage(dst, clip, nullptr, count, color);
    return;
  }
  if ((color >> 24) == 255) {
    std::fill(dst, dst + count, color);
    return;
  }
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i color16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(color)), zero);
  for (; i + 4 <= count; i += 4) {
    const __m128i d = load4(dst + i);
    const __m128i low = over16(color16, _mm_unpacklo_epi8(d, zero));
    const __m128i high = over16(color16, _mm_unpackhi_epi8(d, zero));
    store4(dst + i, _mm_packus_epi16(low, high));
  }
#endif
  for (; i < count; ++i) {
    dst[i] = sourceOver(color, dst[i]);
  }
}

void blendPixels(std::uint32_t* dst, const std::uint32_t* src, int count, std::uint32_t opacity) {
  opacity = std::min<std::uint32_t>(opacity, 255);
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i scale = _mm_set1_epi16(static_cast<short>(opacity));
  for (; i + 4 <= count; i += 4) {
    const __m128i s = load4(src + i);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xFFFF) {
      continue;
    }
    const __m128i d = load4(dst + i);
    const __m128i low =
        over16(mulDiv255x8(_mm_unpacklo_epi8(s, zero), scale), _mm_unpacklo_epi8(d, zero));
    const __m128i high =
        over16(mulDiv255x8(_mm_unpackhi_epi8(s, zero), scale), _mm_unpackhi_epi8(d, zero));
    store4(dst + i, _mm_packus_epi16(low, high));
  }
#endif
  for (; i < count; ++i) {
    if (src[i] != 0) {
      dst[i] = sourceOver(scalePixel(src[i], opacity), dst[i]);
    }
  }
}

}  // namespace jw::raster
