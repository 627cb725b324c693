#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "platform/os/protected_data.h"

namespace jw::os::testing {

#ifndef _WIN32
// Natively there is no data protection: this one stands in for it. Its blobs carry a user key,
// so a blob made for another user (another key) cannot be decrypted.
class FakeProtector final : public DataProtector {
 public:
  explicit FakeProtector(std::uint8_t userKey = 0x5A, bool refuseProtect = false)
      : key_(userKey), refuseProtect_(refuseProtect) {}

  Bytes protect(std::span<const std::uint8_t> plain) const override {
    if (refuseProtect_) {
      throw ProtectedDataError("protection refused");
    }
    Bytes blob{'J', 'W', 'P', key_};
    for (std::uint8_t byte : plain) {
      blob.push_back(byte ^ key_);
    }
    return blob;
  }

  Bytes unprotect(std::span<const std::uint8_t> blob) const override {
    if (blob.size() < 4 || blob[0] != 'J' || blob[1] != 'W' || blob[2] != 'P' || blob[3] != key_) {
      throw ProtectedDataError("the blob cannot be decrypted");
    }
    Bytes plain;
    for (std::uint8_t byte : blob.subspan(4)) {
      plain.push_back(byte ^ key_);
    }
    return plain;
  }

 private:
  std::uint8_t key_;
  bool refuseProtect_;
};
#endif

// The test's protector: natively a FakeProtector installed for the test, on Windows the real
// data protection of the current user.
class ProtectorFixture {
 public:
  ProtectorFixture() {
#ifndef _WIN32
    setDataProtector(std::make_shared<FakeProtector>());
#endif
  }
  ~ProtectorFixture() {
#ifndef _WIN32
    setDataProtector(nullptr);
#endif
  }

  static Bytes readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  static void writeBytes(const std::filesystem::path& file, const Bytes& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  // The decrypted content of a store file.
  static std::string plainText(const std::filesystem::path& file) {
    const Bytes plain = dataProtector()->unprotect(readBytes(file));
    return std::string(plain.begin(), plain.end());
  }
  // Writes `plain` as a store file would hold it.
  static void writePlainText(const std::filesystem::path& file, std::string_view plain) {
    writeBytes(file, dataProtector()->protect(std::span(
                         reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size())));
  }
};

// A fresh folder of the test's own, removed afterwards.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    static int counter = 0;
    path_ =
        std::filesystem::temp_directory_path() /
        ("jw-os-test-" + std::to_string(std::random_device{}()) + "-" + std::to_string(++counter));
    std::filesystem::create_directories(path_);
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace jw::os::testing
