/*
 * Cuts white space from both ends of UTF-8 text, reading code points forward from the front and
 * backward from the end.
 */
#include "text/trim.h"

#include "text/utf8.h"

namespace jotwell {

bool isTrimmedSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000 || c == 0xFEFF;
}

std::string_view trim(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size()) {
    const utf8::Decoded decoded = utf8::decode(text, start);
    // An ill-formed byte stops the trim, so it stays in the result along with any spaces that
    // follow it.
    if (!decoded.valid || !isTrimmedSpace(decoded.codePoint)) {
      break;
    }
    start += decoded.length;
  }
  std::size_t end = text.size();
  // Stops at start, so a text of spaces alone gives an empty view.
  while (end > start) {
    const utf8::Decoded decoded = utf8::decodeBefore(text, end);
    if (!decoded.valid || !isTrimmedSpace(decoded.codePoint)) {
      break;
    }
    end -= decoded.length;
  }
  return text.substr(start, end - start);
}

}  // namespace jotwell
