#pragma once

#include <cstdint>

namespace jw::engine::win32 {

// The engine's logical key (JW_KEY_*) for a Windows virtual key. `unshifted` is the character the
// key types without modifiers in the current layout (0 when it types none); printable keys are
// that character, letters in lower case. Keys without a logical name give JW_KEY_UNKNOWN.
std::uint32_t logicalKeyFor(unsigned virtualKey, char32_t unshifted);

}  // namespace jw::engine::win32
