/*
 * Keeps one process-wide protector behind dataProtector(), starting with one whose every call
 * throws ProtectedDataError. setDataProtector() swaps it, and a null argument puts the refusing
 * one back.
 */
#include "platform/os/protected_data.h"

#include <utility>

namespace jw::os {
namespace {
class UnavailableProtector final : public DataProtector {
 public:
  Bytes protect(std::span<const std::uint8_t>) const override { fail(); }
  Bytes unprotect(std::span<const std::uint8_t>) const override { fail(); }

 private:
  [[noreturn]] static void fail() {
    throw ProtectedDataError("Data protection is not available on this platform");
  }
};

std::shared_ptr<const DataProtector>& installed() {
  // A function-local static built at first use, so the refusing default exists before any call
  // reads or replaces it.
  static std::shared_ptr<const DataProtector> protector = std::make_shared<UnavailableProtector>();
  return protector;
}
}  // namespace

std::shared_ptr<const DataProtector> dataProtector() {
  return installed();
}

void setDataProtector(std::shared_ptr<const DataProtector> protector) {
  installed() = protector ? std::move(protector) : std::make_shared<UnavailableProtector>();
}

}  // namespace jw::os
