/*
 * Draws cryptographic random bytes from the platform source and turns them into letter-and-digit
 * ids; secureRandomId calls secureRandomBytes for each batch of bytes it needs.
 */
#include "platform/cloud/backend/secure_random.h"

#include <string_view>

#include "platform/cloud/backend/cloud_error.h"

#ifdef _WIN32
#include <windows.h>

#include <bcrypt.h>  // needs the types of windows.h
#else
#include <openssl/rand.h>
#endif

namespace jw::cloud::backend {

std::vector<std::uint8_t> secureRandomBytes(std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  if (count == 0) {
    return bytes;
  }
#ifdef _WIN32
  const bool ok = BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(count),
                                  BCRYPT_USE_SYSTEM_PREFERRED_RNG) == 0;
#else
  const bool ok = RAND_bytes(bytes.data(), static_cast<int>(count)) == 1;
#endif
  if (!ok) {
    throw CloudError("internal", "The random source failed");
  }
  return bytes;
}

std::string secureRandomId(std::size_t length) {
  static constexpr std::string_view alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // 62 * 4 = 248: bytes at or above it are dropped so that every character is equally likely.
  constexpr std::uint8_t limit = 248;
  std::string id;
  id.reserve(length);
  while (id.size() < length) {
    // Each round draws twice the length. Only 8 of the 256 byte values are dropped, so one round
    // nearly always fills the id, and the outer loop repeats when it does not. A length of 0
    // returns an empty id at once.
    for (const auto byte : secureRandomBytes(length * 2)) {
      if (byte < limit && id.size() < length) {
        // Byte 200 gives 200 % 62 = 14, which is 'O'.
        id.push_back(alphabet[byte % alphabet.size()]);
      }
    }
  }
  return id;
}

}  // namespace jw::cloud::backend
