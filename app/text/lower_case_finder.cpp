#include "text/lower_case_finder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace jotwell {
namespace {

bool isAscii(std::string_view text) {
  unsigned char bits = 0;
  for (char c : text) {
    bits |= static_cast<unsigned char>(c);
  }
  return bits < 0x80;
}

char lowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c;
}
char upperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c;
}

bool matchesAt(const char* text, std::string_view needle) {
  for (std::size_t i = 0; i < needle.size(); ++i) {
    if (lowerAscii(text[i]) != needle[i]) {
      return false;
    }
  }
  return true;
}

enum class AsciiScan { found, notFound, notAscii };

// Looks for the lower-case ASCII `needle` in the ASCII windows of `text`, ignoring case: sixteen
// positions at a time are screened on the needle's first and last characters, in either case,
// and only those that pass both are compared in full. A window of ASCII characters lower-cases
// to the same characters in any text, so a hit is a hit whatever else the text holds; a miss
// decides only for a text of ASCII alone, which the scan notes on the way.
AsciiScan scanAscii(std::string_view text, std::string_view needle) {
  const char* data = text.data();
  const std::size_t last = needle.size() - 1;
  const std::size_t starts = text.size() >= needle.size() ? text.size() - last : 0;
  std::size_t i = 0;
  unsigned char bits = 0;
#if defined(__SSE2__)
  const __m128i firstLower = _mm_set1_epi8(needle.front());
  const __m128i firstUpper = _mm_set1_epi8(upperAscii(needle.front()));
  const __m128i lastLower = _mm_set1_epi8(needle.back());
  const __m128i lastUpper = _mm_set1_epi8(upperAscii(needle.back()));
  __m128i seen = _mm_setzero_si128();
  for (; i + 16 <= starts; i += 16) {
    const __m128i heads = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    const __m128i tails = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + last));
    seen = _mm_or_si128(seen, heads);
    const __m128i both = _mm_and_si128(
        _mm_or_si128(_mm_cmpeq_epi8(heads, firstLower), _mm_cmpeq_epi8(heads, firstUpper)),
        _mm_or_si128(_mm_cmpeq_epi8(tails, lastLower), _mm_cmpeq_epi8(tails, lastUpper)));
    for (auto candidates = static_cast<unsigned>(_mm_movemask_epi8(both)); candidates != 0;
         candidates &= candidates - 1) {
      if (matchesAt(data + i + static_cast<unsigned>(__builtin_ctz(candidates)), needle)) {
        return AsciiScan::found;
      }
    }
  }
  bits = _mm_movemask_epi8(seen) != 0 ? 0x80 : 0;
#endif
  const std::size_t screened = i;  // the bytes before it are in `bits`
  for (; i < starts; ++i) {
    if (matchesAt(data + i, needle)) {
      return AsciiScan::found;
    }
  }
  for (std::size_t rest = screened; rest < text.size(); ++rest) {
    bits |= static_cast<unsigned char>(data[rest]);
  }
  return bits < 0x80 ? AsciiScan::notFound : AsciiScan::notAscii;
}

}  // namespace

LowerCaseFinder::LowerCaseFinder(std::string needle)
    : needle_(std::move(needle)),
      needleIsAscii_(isAscii(needle_)),
      searcher_(needle_.begin(), needle_.end()) {}

bool LowerCaseFinder::foundIn(std::string_view text) {
  if (needleIsAscii_) {
    const AsciiScan scan = scanAscii(text, needle_);
    if (scan != AsciiScan::notAscii) {
      return scan == AsciiScan::found;
    }
  } else if (isAscii(text)) {
    return false;  // ASCII lower-cases to ASCII alone
  }
  const std::string_view lowered = buffer_.lower(text);
  return std::search(lowered.begin(), lowered.end(), searcher_) != lowered.end();
}

}  // namespace jotwell
