/*
 * Blends a premultiplied colour or pixel row over a row of premultiplied BGRA pixels with
 * source-over, weighted by optional 8-bit coverage, clip or opacity. Each public function first
 * runs an AVX2 loop over blocks of eight when the processor has it, then an SSE2 loop over blocks
 * of four, then the scalar form for the rest. Each stage carries on from the index where the one
 * before stopped. Vector paths widen bytes to 16-bit lanes, so products up to 255 × 255 fit, and
 * pack back with unsigned saturation.
 */
#include "platform/engine/raster/blend.h"

#include <algorithm>
#include <cstring>

#include "platform/engine/raster/color.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Where the compiler can build AVX2 code beside the baseline, it is used when the processor has it.
#if defined(__SSE2__) && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define JW_RASTER_AVX2 1
#include <immintrin.h>
#endif

namespace jw::raster {
namespace {

// The scalar forms, for tails and where SSE2 is missing; the vector forms below compute exactly
// the same values, four pixels at a time.
inline std::uint32_t coverageAt(const std::uint8_t* coverage, const std::uint8_t* clip, int i) {
  // The clip scales coverage, e.g. coverage 200 with clip 128 gives 200 × 128 / 255, rounded to
  // 100.
  return clip != nullptr ? mulDiv255(coverage[i], clip[i]) : coverage[i];
}

inline void blendOne(std::uint32_t& dst, std::uint32_t color, std::uint32_t c) {
  // Zero coverage leaves the pixel untouched, and full coverage skips the scaling step.
  if (c == 0) {
    return;
  }
  dst = sourceOver(c == 255 ? color : scalePixel(color, c), dst);
}

#if defined(__SSE2__)

// x * y / 255 in each 16-bit lane, correctly rounded, for lanes in [0, 255].
inline __m128i mulDiv255x8(__m128i x, __m128i y) {
  // Adding 128, then t >> 8, before the last shift divides by 255 with rounding. For 255 × 255: t
  // = 65153, t >> 8 = 254, and (65153 + 254) >> 8 = 255. Every step stays below 65536, and the
  // logical shifts treat the lanes as unsigned.
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, y), _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Source-over for two pixels held as eight 16-bit lanes.
inline __m128i over16(__m128i src, __m128i dst) {
  // Alpha is lane 3 of each pixel in BGRA order and is copied to all four lanes of that pixel. The
  // result is src + dst × (255 − alpha) / 255.
  __m128i alpha = _mm_shufflelo_epi16(src, _MM_SHUFFLE(3, 3, 3, 3));
  alpha = _mm_shufflehi_epi16(alpha, _MM_SHUFFLE(3, 3, 3, 3));
  return _mm_add_epi16(src, mulDiv255x8(dst, _mm_sub_epi16(_mm_set1_epi16(255), alpha)));
}

// Four coverage bytes spread to the lanes of four pixels: (low two pixels, high two pixels).
inline void spreadCoverage(const std::uint8_t* bytes, __m128i& low, __m128i& high) {
  std::uint32_t four;
  // memcpy reads four bytes at any alignment.
  std::memcpy(&four, bytes, 4);
  __m128i c = _mm_cvtsi32_si128(static_cast<int>(four));
  // Doubling the bytes twice turns c0 c1 c2 c3 into four copies of each. Zero-extending then gives
  // 16-bit lanes, pixels 0 and 1 in low and 2 and 3 in high.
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

#if defined(JW_RASTER_AVX2)

const bool hasAvx2 = [] {
  // Probed once, during static initialisation.
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}();

// The 256-bit forms of the above: every 128-bit half holds what one SSE2 register would.
__attribute__((target("avx2"))) inline __m256i mulDiv255x16(__m256i x, __m256i y) {
  const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, y), _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

__attribute__((target("avx2"))) inline __m256i over16x2(__m256i src, __m256i dst) {
  __m256i alpha = _mm256_shufflelo_epi16(src, _MM_SHUFFLE(3, 3, 3, 3));
  alpha = _mm256_shufflehi_epi16(alpha, _MM_SHUFFLE(3, 3, 3, 3));
  return _mm256_add_epi16(src, mulDiv255x16(dst, _mm256_sub_epi16(_mm256_set1_epi16(255), alpha)));
}

// Eight coverage bytes spread to the lanes of eight pixels, matching how unpacking eight pixels
// splits them: `low` holds pixels 0, 1, 4, 5 and `high` pixels 2, 3, 6, 7.
__attribute__((target("avx2"))) inline void spreadCoverage8(std::uint64_t eight, __m256i& low,
                                                            __m256i& high) {
  // Each 128-bit half holds the eight coverage bytes twice. shuffle_epi8 picks within a half, so
  // the lower half takes bytes 0–3 and the upper half bytes 4–7, each repeated four times.
  const __m256i bytes = _mm256_set1_epi64x(static_cast<long long>(eight));
  const __m256i repeat = _mm256_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4,
                                          4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7);
  const __m256i perPixel = _mm256_shuffle_epi8(bytes, repeat);
  low = _mm256_unpacklo_epi8(perPixel, _mm256_setzero_si256());
  high = _mm256_unpackhi_epi8(perPixel, _mm256_setzero_si256());
}

// blendCoverage for whole blocks of eight pixels; returns how many pixels it did.
__attribute__((target("avx2"))) int blendCoverageAvx2(std::uint32_t* dst,
                                                      const std::uint8_t* coverage,
                                                      const std::uint8_t* clip, int count,
                                                      std::uint32_t color) {
  const __m256i zero = _mm256_setzero_si256();
  // Only the low 64 bits of each half are widened, giving the colour's four channels twice per
  // half, once for each pixel in the 16-bit layout.
  const __m256i color16 = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(color)), zero);
  // An opaque colour at full coverage replaces the pixels without reading them.
  const bool opaque = (color >> 24) == 255;
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    std::uint64_t eight;
    std::memcpy(&eight, coverage + i, 8);
    // Eight zero coverage bytes leave the block as it is.
    if (eight == 0) {
      continue;
    }
    auto* out = reinterpret_cast<__m256i*>(dst + i);
    // Full coverage without a clip needs no per-pixel scaling of the colour.
    if (eight == ~std::uint64_t{0} && clip == nullptr) {
      if (opaque) {
        _mm256_storeu_si256(out, _mm256_set1_epi32(static_cast<int>(color)));
        continue;
      }
      const __m256i d = _mm256_loadu_si256(out);
      _mm256_storeu_si256(out,
                          _mm256_packus_epi16(over16x2(color16, _mm256_unpacklo_epi8(d, zero)),
                                              over16x2(color16, _mm256_unpackhi_epi8(d, zero))));
      continue;
    }
    __m256i cLow;
    __m256i cHigh;
    spreadCoverage8(eight, cLow, cHigh);
    if (clip != nullptr) {
      std::uint64_t clipped;
      std::memcpy(&clipped, clip + i, 8);
      __m256i kLow;
      __m256i kHigh;
      spreadCoverage8(clipped, kLow, kHigh);
      cLow = mulDiv255x16(cLow, kLow);
      cHigh = mulDiv255x16(cHigh, kHigh);
    }
    const __m256i d = _mm256_loadu_si256(out);
    // The colour is scaled by coverage, then goes over the destination.
    const __m256i low = over16x2(mulDiv255x16(color16, cLow), _mm256_unpacklo_epi8(d, zero));
    const __m256i high = over16x2(mulDiv255x16(color16, cHigh), _mm256_unpackhi_epi8(d, zero));
    _mm256_storeu_si256(out, _mm256_packus_epi16(low, high));
  }
  // Stops at the last whole block. For example, count 21 returns 16, leaving one block of four for
  // SSE2 and one pixel for the scalar loop.
  return i;
}

// blendSolid without a clip, for whole blocks of eight pixels; returns how many pixels it did.
__attribute__((target("avx2"))) int blendSolidAvx2(std::uint32_t* dst, int count,
                                                   std::uint32_t color) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i color16 = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(color)), zero);
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    auto* out = reinterpret_cast<__m256i*>(dst + i);
    const __m256i d = _mm256_loadu_si256(out);
    _mm256_storeu_si256(out, _mm256_packus_epi16(over16x2(color16, _mm256_unpacklo_epi8(d, zero)),
                                                 over16x2(color16, _mm256_unpackhi_epi8(d, zero))));
  }
  return i;
}

#endif

}  // namespace

void blendCoverage(std::uint32_t* dst, const std::uint8_t* coverage, const std::uint8_t* clip,
                   int count, std::uint32_t color) {
  int i = 0;
#if defined(JW_RASTER_AVX2)
  if (hasAvx2) {
    i = blendCoverageAvx2(dst, coverage, clip, count, color);
  }
#endif
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i color16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(color)), zero);
  const bool opaque = (color >> 24) == 255;
  for (; i + 4 <= count; i += 4) {
    std::uint32_t four;
    std::memcpy(&four, coverage + i, 4);
    if (four == 0) {
      continue;
    }
    if (four == 0xFFFFFFFFu && clip == nullptr) {
      // Full coverage, as inside glyph stems and shadows: the colour itself goes over.
      if (opaque) {
        store4(dst + i, _mm_set1_epi32(static_cast<int>(color)));
        continue;
      }
      const __m128i d = load4(dst + i);
      store4(dst + i, _mm_packus_epi16(over16(color16, _mm_unpacklo_epi8(d, zero)),
                                       over16(color16, _mm_unpackhi_epi8(d, zero))));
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
  // Zero is transparent black, which changes nothing under source-over.
  if (color == 0) {
    return;
  }
  if (clip != nullptr) {
    // Uniform coverage times the clip is the clip.
    blendCoverage(dst, clip, nullptr, count, color);
    return;
  }
  // An opaque colour without a clip simply replaces each pixel.
  if ((color >> 24) == 255) {
    std::fill(dst, dst + count, color);
    return;
  }
  int i = 0;
#if defined(JW_RASTER_AVX2)
  if (hasAvx2) {
    i = blendSolidAvx2(dst, count, color);
  }
#endif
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
  // Opacity above 255 counts as 255.
  opacity = std::min<std::uint32_t>(opacity, 255);
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i scale = _mm_set1_epi16(static_cast<short>(opacity));
  for (; i + 4 <= count; i += 4) {
    const __m128i s = load4(src + i);
    // Four all-zero source pixels leave the destination as it is; the mask is 0xFFFF only when all
    // 16 bytes compared equal.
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
