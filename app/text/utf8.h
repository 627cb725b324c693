#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace jotwell::utf8 {

// One code point read from UTF-8 text. An ill-formed sequence reads as one invalid unit of one
// byte, so that every byte of any text is covered exactly once.
struct Decoded {
  char32_t codePoint;
  std::size_t length;
  bool valid;
};

// Decodes the code point that starts at text[pos] (pos < text.size()), strictly: overlong forms,
// surrogates and values above U+10FFFF are ill-formed.
Decoded decode(std::string_view text, std::size_t pos);

// Where the code point ending just before text[end] starts, and what it is (end > 0). An
// ill-formed tail reads as its last byte alone.
Decoded decodeBefore(std::string_view text, std::size_t end);

// Writes `codePoint` (a valid scalar value) at `out`; returns the bytes written (1 to 4).
std::size_t encode(char32_t codePoint, char* out);

}  // namespace jotwell::utf8
