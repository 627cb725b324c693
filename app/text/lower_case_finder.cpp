#include "text/lower_case_finder.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace jotwell {
namespace {

unsigned char orOfBytes(std::string_view text) {
  unsigned char bits = 0;
  for (char c : text) {
    bits |= static_cast<unsigned char>(c);
  }
  return bits;
}

bool isAscii(std::string_view text) {
  return orOfBytes(text) < 0x80;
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

bool containsScalar(std::string_view text, std::string_view needle) {
  for (std::size_t i = 0; i + needle.size() <= text.size(); ++i) {
    if (matchesAt(text.data() + i, needle)) {
      return true;
    }
  }
  return false;
}

#if defined(__SSE2__)
// Screens sixteen start positions at once on the needle's first and last characters, in either
// case, and compares in full only where both fit.
class BlockScreen {
 public:
  explicit BlockScreen(std::string_view needle)
      : needle_(needle),
        firstLower_(_mm_set1_epi8(needle.front())),
        firstUpper_(_mm_set1_epi8(upperAscii(needle.front()))),
        lastLower_(_mm_set1_epi8(needle.back())),
        lastUpper_(_mm_set1_epi8(upperAscii(needle.back()))) {}

  // Whether a match starts at one of data[at] .. data[at + 15] that `mask` lets through. The
  // sixteen bytes at `at` are OR-ed into `seen`.
  bool found(const char* data, std::size_t at, __m128i& seen, unsigned mask = 0xFFFF) const {
    const __m128i heads = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    seen = _mm_or_si128(seen, heads);
    const __m128i tails =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + needle_.size() - 1));
    const __m128i both = _mm_and_si128(
        _mm_or_si128(_mm_cmpeq_epi8(heads, firstLower_), _mm_cmpeq_epi8(heads, firstUpper_)),
        _mm_or_si128(_mm_cmpeq_epi8(tails, lastLower_), _mm_cmpeq_epi8(tails, lastUpper_)));
    for (unsigned candidates = static_cast<unsigned>(_mm_movemask_epi8(both)) & mask;
         candidates != 0; candidates &= candidates - 1) {
      if (matchesAt(data + at + static_cast<unsigned>(__builtin_ctz(candidates)), needle_)) {
        return true;
      }
    }
    return false;
  }

 private:
  std::string_view needle_;
  __m128i firstLower_, firstUpper_, lastLower_, lastUpper_;
};
#endif

enum class WindowSearch { found, notFound, notFoundAndNotAscii };

// Looks for a window of ASCII characters of `text` that lower-cases to the lower-case ASCII
// `needle`. Such a window lower-cases to the same characters whatever else the text holds, so a
// hit is a hit in any text; a miss decides only for a text of ASCII alone, which the search
// notes on the way.
WindowSearch searchAsciiWindows(std::string_view text, std::string_view needle) {
  const auto missIn = [](unsigned char bits) {
    return bits < 0x80 ? WindowSearch::notFound : WindowSearch::notFoundAndNotAscii;
  };
  if (text.size() < needle.size()) {
    return missIn(orOfBytes(text));
  }
#if defined(__SSE2__)
  const std::size_t starts = text.size() - needle.size() + 1;  // where a match may start
  const BlockScreen screen(needle);
  __m128i seen = _mm_setzero_si128();
  if (starts >= 16) {
    std::size_t at = 0;
    for (; at + 16 <= starts; at += 16) {
      if (screen.found(text.data(), at, seen)) {
        return WindowSearch::found;
      }
    }
    // The last positions as one more block that overlaps the one before.
    if (at < starts && screen.found(text.data(), starts - 16, seen)) {
      return WindowSearch::found;
    }
    const unsigned char tail = orOfBytes(text.substr(starts));
    return missIn(_mm_movemask_epi8(seen) != 0 ? 0x80 : tail);
  }
  constexpr std::size_t kPadded = 64;
  if (text.size() + 16 <= kPadded) {
    // A short text: one block over a zero-padded copy, masked to the real start positions.
    alignas(16) char padded[kPadded] = {};
    std::memcpy(padded, text.data(), text.size());
    if (screen.found(padded, 0, seen, (1u << starts) - 1)) {
      return WindowSearch::found;
    }
    const unsigned char rest = orOfBytes(text.substr(std::min<std::size_t>(16, text.size())));
    return missIn(_mm_movemask_epi8(seen) != 0 ? 0x80 : rest);
  }
#endif
  return containsScalar(text, needle) ? WindowSearch::found : missIn(orOfBytes(text));
}

}  // namespace

LowerCaseFinder::LowerCaseFinder(std::string needle)
    : needle_(std::move(needle)),
      needleIsAscii_(isAscii(needle_)),
      searcher_(needle_.begin(), needle_.end()) {}

bool LowerCaseFinder::foundIn(std::string_view text) {
  if (needleIsAscii_) {
    const WindowSearch search = searchAsciiWindows(text, needle_);
    // Beyond the ASCII windows, only characters that lower-case into ASCII can make an ASCII
    // needle match.
    if (search != WindowSearch::notFoundAndNotAscii || !holdsCharacterLoweringIntoAscii(text)) {
      return search == WindowSearch::found;
    }
  } else if (isAscii(text)) {
    return false;  // ASCII lower-cases to ASCII alone
  }
  const std::string_view lowered = buffer_.lower(text);
  return std::search(lowered.begin(), lowered.end(), searcher_) != lowered.end();
}

}  // namespace jotwell
