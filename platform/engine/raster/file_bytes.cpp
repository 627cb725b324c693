#include "platform/engine/raster/file_bytes.h"

#include <fstream>
#include <system_error>

namespace jw::raster {

std::optional<std::vector<std::uint8_t>> readFileBytes(const std::filesystem::path& file) {
  std::error_code error;
  // Also what tells a folder, which a stream opens on some systems, from a file.
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) {
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    return std::nullopt;
  }
  return bytes;
}

}  // namespace jw::raster
