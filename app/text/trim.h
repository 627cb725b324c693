#pragma once

#include <string_view>

namespace jotwell {

// Whether `c` is white space for trimming: U+0009 to U+000D, U+0020, U+0085, U+00A0, U+1680,
// U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F, U+3000 and U+FEFF.
bool isTrimmedSpace(char32_t c);

// `text` (UTF-8) without leading and trailing white space; a view into `text`.
std::string_view trim(std::string_view text);

}  // namespace jotwell
