/*
 * Fills the span through OpenSSL's RAND_bytes, which takes an int length; a size above INT_MAX, or
 * any result but 1, throws.
 */
#include "platform/os/secure_random.h"

#include <openssl/rand.h>

#include <climits>
#include <stdexcept>

namespace jw::os {

void fillSecureRandom(std::span<std::uint8_t> bytes) {
  if (bytes.size() > INT_MAX || RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    throw std::runtime_error("The cryptographic random source failed");
  }
}

}  // namespace jw::os
