#include "text/lower_case.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "text/lower_case_table.h"
#include "text/utf8.h"

namespace jotwell {
namespace {
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// Eight ASCII bytes at once: a byte gets 0x20 added exactly when it lies in 'A'..'Z'.
std::uint64_t lowerAsciiWord(std::uint64_t word) {
  const std::uint64_t atLeastA = word + 0x3F3F3F3F3F3F3F3FULL;  // high bit set from 'A' up
  const std::uint64_t aboveZ = word + 0x2525252525252525ULL;    // high bit set above 'Z'
  return word | (((atLeastA ^ aboveZ) & kHighBits) >> 2);
}

// Writes the lower case of `text` at `out`, which has room for 2 * text.size() bytes (a code
// point of one byte stays one byte; one of k >= 2 bytes becomes at most 4 <= 2k). Returns the
// bytes written.
std::size_t lowerInto(std::string_view text, char* out) {
  const char* in = text.data();
  const std::size_t size = text.size();
  std::size_t i = 0;
  std::size_t o = 0;
  while (i < size) {
    if (size - i >= 8) {
      std::uint64_t word;
      std::memcpy(&word, in + i, 8);
      if ((word & kHighBits) == 0) {
        word = lowerAsciiWord(word);
        std::memcpy(out + o, &word, 8);
        i += 8;
        o += 8;
        continue;
      }
    }
    const auto byte = static_cast<unsigned char>(in[i]);
    if (byte < 0x80) {
      out[o++] = static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + 0x20 : byte);
      ++i;
      continue;
    }
    const utf8::Decoded decoded = utf8::decode(text, i);
    if (decoded.valid) {
      o += utf8::encode(toLowerCase(decoded.codePoint), out + o);
    } else {
      out[o++] = in[i];
    }
    i += decoded.length;
  }
  return o;
}
}  // namespace

char32_t toLowerCase(char32_t c) {
  if (c >= 0x110000) {
    return c;
  }
  const std::uint8_t block = lower_case_table::kBlockOf[c >> 8];
  return static_cast<char32_t>(static_cast<std::int32_t>(c) +
                               lower_case_table::kDeltas[block][c & 0xFF]);
}

std::string toLowerCase(std::string_view text) {
  std::string lowered(2 * text.size(), '\0');
  lowered.resize(lowerInto(text, lowered.data()));
  return lowered;
}

bool holdsCharacterLoweringIntoAscii(std::string_view text) {
  static const std::vector<std::string> encoded = [] {
    std::vector<std::string> forms;
    for (std::size_t i = 0; i < lower_case_table::kIntoAsciiCount; ++i) {
      char buffer[4];
      forms.emplace_back(buffer, utf8::encode(lower_case_table::kIntoAscii[i], buffer));
    }
    return forms;
  }();
  return std::any_of(encoded.begin(), encoded.end(), [text](const std::string& form) {
    return text.find(form) != std::string_view::npos;
  });
}

std::string_view LowerCaseBuffer::lower(std::string_view text) {
  if (2 * text.size() > capacity_) {
    capacity_ = std::max(2 * text.size(), 2 * capacity_);
    data_ = std::make_unique_for_overwrite<char[]>(capacity_);
  }
  return std::string_view(data_.get(), lowerInto(text, data_.get()));
}

}  // namespace jotwell
