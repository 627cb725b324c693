#include "platform/engine/abi/asset_folder.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>

namespace jw::engine {
namespace {

std::filesystem::path fromUtf8(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string toUtf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

bool isValidName(std::string_view name) {
  if (name.empty() || name.find('\0') != std::string_view::npos) {
    return false;
  }
  // Absolute, drive-relative or a stream name on Windows.
  if (name.front() == '/' || name.front() == '\\' || name.find(':') != std::string_view::npos) {
    return false;
  }
  // Both separators count, so that a name means the same on Windows and elsewhere.
  std::size_t start = 0;
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find_first_of("/\\", start), name.size());
    if (name.substr(start, end - start) == "..") {
      return false;
    }
    start = end + 1;
  }
  return true;
}

}  // namespace

std::optional<std::string> AssetFolder::find(std::string_view name) const {
  if (!isValidName(name)) {
    throw std::invalid_argument("invalid asset name: " + std::string(name));
  }
  // Without a folder nothing is an asset: a name must not resolve against the current folder.
  if (folder_.empty()) {
    return std::nullopt;
  }
  const std::filesystem::path path = folder_ / fromUtf8(name);
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    return std::nullopt;
  }
  return toUtf8(path);
}

}  // namespace jw::engine
