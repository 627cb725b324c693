#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace jw::raster {

// The whole content of a file, read in one piece (fonts, Unicode data and images are read at
// start-up, where a byte-by-byte stream read costs tens of milliseconds); none when it cannot be
// opened or read.
std::optional<std::vector<std::uint8_t>> readFileBytes(const std::filesystem::path& file);

}  // namespace jw::raster
