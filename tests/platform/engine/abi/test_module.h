#pragma once

#include <filesystem>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace jw::engine::test {

inline std::string toUtf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

inline std::filesystem::path fromUtf8(const std::string& text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

// The folder of the running test program, where the build puts the test module.
inline std::filesystem::path programFolder() {
#if defined(_WIN32)
  std::wstring buffer(MAX_PATH, L'\0');
  buffer.resize(GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size())));
  return std::filesystem::path(buffer).parent_path();
#else
  return std::filesystem::read_symlink("/proc/self/exe").parent_path();
#endif
}

// The UTF-8 path of the test application module (test_app_module.c).
inline std::string testModulePath() {
  return toUtf8(programFolder() / JW_TEST_MODULE_FILE);
}

}  // namespace jw::engine::test
