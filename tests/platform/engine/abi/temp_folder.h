#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace jw::engine::test {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
 public:
  explicit TempFolder(const std::filesystem::path& name) {
    path_ = std::filesystem::temp_directory_path() /
            (name.u8string() + u8"-" + std::u8string(randomSuffix()));
    std::filesystem::create_directories(path_);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

  const std::filesystem::path& path() const { return path_; }

 private:
  static std::u8string randomSuffix() {
    std::random_device random;
    const std::string digits = std::to_string(random());
    return {digits.begin(), digits.end()};
  }

  std::filesystem::path path_;
};

}  // namespace jw::engine::test
