#pragma once

#include <optional>
#include <string>

namespace jw::engine::win32 {

// Turns the UTF-16 units of typed characters, which arrive one message at a time, into UTF-8
// text: a surrogate pair becomes one character; an unpaired surrogate is dropped.
class Utf16Assembler {
 public:
  // The text the unit completes, or none (the first half of a pair, or a unit dropped).
  std::optional<std::string> push(char16_t unit);

 private:
  char16_t pendingHigh_ = 0;
};

// UTF-16 to UTF-8; unpaired surrogates are dropped. `unitOffset` (when given) is an offset into
// `text` in UTF-16 units, replaced by the same place in bytes of the result.
std::string toUtf8(std::u16string_view text, std::size_t* unitOffset = nullptr);

}  // namespace jw::engine::win32
