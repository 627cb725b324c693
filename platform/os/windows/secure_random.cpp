/*
 * Fills the span from the system-preferred generator through BCryptGenRandom, which needs no
 * algorithm handle with that flag, and throws with the NTSTATUS value when it reports failure.
 */
#include "platform/os/secure_random.h"

#include <windows.h>

#include <bcrypt.h>

#include <stdexcept>
#include <string>

namespace jw::os {

void fillSecureRandom(std::span<std::uint8_t> bytes) {
  const NTSTATUS status = BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(bytes.size()),
                                          BCRYPT_USE_SYSTEM_PREFERRED_RNG);
  if (!BCRYPT_SUCCESS(status)) {
    throw std::runtime_error("BCryptGenRandom failed (NTSTATUS " +
                             std::to_string(static_cast<unsigned long>(status)) + ")");
  }
}

}  // namespace jw::os
