#include "platform/cloud/client/document_id.h"

#include <array>
#include <cstdint>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>

#include <bcrypt.h>  // after windows.h, whose types it uses
#else
#include <openssl/rand.h>
#endif

namespace jw::cloud {

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kIdLength = 20;
// The largest multiple of the alphabet's size that fits a byte: bytes at or above it are
// dropped, so that every character is equally likely.
constexpr unsigned kAcceptBelow = 256 / kAlphabet.size() * kAlphabet.size();

void fillRandom(std::uint8_t* data, std::size_t size) {
#ifdef _WIN32
  if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, data, static_cast<ULONG>(size),
                                      BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
    throw std::runtime_error("the system's random source failed");
  }
#else
  if (RAND_bytes(data, static_cast<int>(size)) != 1) {
    throw std::runtime_error("the system's random source failed");
  }
#endif
}

}  // namespace

std::string newDocumentId() {
  std::string id;
  id.reserve(kIdLength);
  std::array<std::uint8_t, 32> pool{};
  while (id.size() < kIdLength) {
    fillRandom(pool.data(), pool.size());
    for (const std::uint8_t byte : pool) {
      if (byte < kAcceptBelow && id.size() < kIdLength) {
        id.push_back(kAlphabet[byte % kAlphabet.size()]);
      }
    }
  }
  return id;
}

}  // namespace jw::cloud
