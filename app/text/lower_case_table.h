#pragma once

#include <cstddef>
#include <cstdint>

// The simple lower-case mapping of the Unicode character data, generated at build time (see
// generate_lower_case_table.py). The lower case of c is c + kDeltas[kBlockOf[c >> 8]][c & 0xFF].
namespace jotwell::lower_case_table {

extern const std::uint8_t kBlockOf[0x1100];
extern const std::int32_t kDeltas[][256];

// The characters beyond ASCII whose lower case is ASCII, in ascending order.
extern const char32_t kIntoAscii[];
extern const std::size_t kIntoAsciiCount;

}  // namespace jotwell::lower_case_table
