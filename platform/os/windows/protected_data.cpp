/*
 * Wraps the Windows data-protection API. dataProtector() hands out one shared
 * CurrentUserProtector, whose protect() and unprotect() pass the span as a DATA_BLOB, copy the
 * output into a vector and free the system buffer. A failed call becomes ProtectedDataError
 * carrying GetLastError().
 */
#include "platform/os/protected_data.h"

#include <windows.h>

#include <dpapi.h>

#include <string>

namespace jw::os {
namespace {

[[noreturn]] void fail(const char* call) {
  throw ProtectedDataError(std::string(call) + " failed (Windows error " +
                           std::to_string(GetLastError()) + ")");
}

DATA_BLOB blobOf(std::span<const std::uint8_t> bytes) {
  return DATA_BLOB{static_cast<DWORD>(bytes.size()), const_cast<BYTE*>(bytes.data())};
}

// Copies the output of a data-protection call and releases it.
Bytes take(DATA_BLOB& output) {
  Bytes bytes(output.pbData, output.pbData + output.cbData);
  // The copy is made before LocalFree releases the system-allocated output, so the returned bytes
  // never point at freed memory.
  LocalFree(output.pbData);
  return bytes;
}

class CurrentUserProtector final : public DataProtector {
 public:
  Bytes protect(std::span<const std::uint8_t> plain) const override {
    DATA_BLOB input = blobOf(plain);
    DATA_BLOB output{};
    if (!CryptProtectData(&input, nullptr, nullptr, nullptr, nullptr, 0, &output)) {
      fail("CryptProtectData");
    }
    return take(output);
  }

  Bytes unprotect(std::span<const std::uint8_t> blob) const override {
    DATA_BLOB input = blobOf(blob);
    DATA_BLOB output{};
    if (!CryptUnprotectData(&input, nullptr, nullptr, nullptr, nullptr, 0, &output)) {
      fail("CryptUnprotectData");
    }
    return take(output);
  }
};

}  // namespace

std::shared_ptr<const DataProtector> dataProtector() {
  // A function-local static, so every caller shares one protector built at first use.
  static const auto protector = std::make_shared<const CurrentUserProtector>();
  return protector;
}

}  // namespace jw::os
