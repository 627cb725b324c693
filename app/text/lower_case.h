#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace jotwell {

// The simple lower-case mapping of the Unicode character data, code point by code point; the same
// on every platform. Code points without a mapping, and ill-formed UTF-8 bytes, stay as they are.
char32_t toLowerCase(char32_t c);
std::string toLowerCase(std::string_view text);

// Whether `text` holds a character beyond ASCII whose lower case is ASCII (U+212A KELVIN SIGN
// lower-cases to "k", for one).
bool holdsCharacterLoweringIntoAscii(std::string_view text);

// Lower-cases text after text into one buffer it keeps, so that lowering many texts in a row
// allocates only when a longer one comes.
class LowerCaseBuffer {
 public:
  // The lower case of `text`; valid until the next call.
  std::string_view lower(std::string_view text);

 private:
  std::unique_ptr<char[]> data_;
  std::size_t capacity_ = 0;
};

}  // namespace jotwell
