#pragma once

#include <cstdint>
#include <span>

namespace jw::os {

// Fills `bytes` from the system's cryptographic random source. Throws std::runtime_error when
// the source fails.
void fillSecureRandom(std::span<std::uint8_t> bytes);

}  // namespace jw::os
