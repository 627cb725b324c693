#pragma once

#include <string>

namespace jw::ui::utf8 {

// `c` (a Unicode scalar value) as UTF-8.
std::string encode(char32_t c);

}  // namespace jw::ui::utf8
