#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace jw::os {

// Paths to and from UTF-8 text, the same on every platform (a plain std::string would be taken
// in the ANSI code page on Windows).
inline std::filesystem::path pathFromUtf8(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string utf8FromPath(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace jw::os
