/*
 * Derives salted PBKDF2-HMAC-SHA256 hashes through the platform's crypto library, BCrypt on
 * Windows and OpenSSL elsewhere. hashPassword and verifyPassword both go through derive, which
 * checks the iteration count, counts the derivation and throws "internal" when the library fails.
 * Verification then compares the derived bytes with the stored ones without stopping at the first
 * difference, and a process-wide counter lets callers see how many derivations were made.
 */
#include "platform/cloud/backend/password_hasher.h"

#include <atomic>

#include "platform/cloud/backend/cloud_error.h"
#include "platform/cloud/backend/secure_random.h"

#ifdef _WIN32
#include <windows.h>

#include <bcrypt.h>  // needs the types of windows.h
#else
#include <openssl/evp.h>
#endif

namespace jw::cloud::backend {
namespace {

constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;

// Relaxed ordering is enough: only the total is read, and it orders no other memory.
std::atomic<std::uint64_t> derivations{0};

void requirePositive(int iterations) {
  if (iterations < 1) {
    throw CloudError("internal", "The PBKDF2 iteration count must be positive");
  }
}

std::vector<std::uint8_t> derive(std::string_view password, const std::vector<std::uint8_t>& salt,
                                 int iterations) {
  requirePositive(iterations);
  // Counted before the library call, so a derivation that then fails still counts.
  derivations.fetch_add(1, std::memory_order_relaxed);
  std::vector<std::uint8_t> out(kHashBytes);
#ifdef _WIN32
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  // The HMAC flag lets the handle be used for PBKDF2; BCrypt reports success as 0, while the
  // OpenSSL call below reports it as 1.
  bool ok = BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr,
                                        BCRYPT_ALG_HANDLE_HMAC_FLAG) == 0;
  if (ok) {
    // The casts only match the API's non-const pointer parameters.
    ok = BCryptDeriveKeyPBKDF2(algorithm,
                               reinterpret_cast<PUCHAR>(const_cast<char*>(password.data())),
                               static_cast<ULONG>(password.size()), const_cast<PUCHAR>(salt.data()),
                               static_cast<ULONG>(salt.size()), static_cast<ULONGLONG>(iterations),
                               out.data(), static_cast<ULONG>(out.size()), 0) == 0;
    BCryptCloseAlgorithmProvider(algorithm, 0);
  }
#else
  const bool ok = PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                                    static_cast<int>(salt.size()), iterations, EVP_sha256(),
                                    static_cast<int>(out.size()), out.data()) == 1;
#endif
  if (!ok) {
    throw CloudError("internal", "Password hashing failed");
  }
  return out;
}

bool equalInConstantTime(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  // Only equal-length hashes reach the loop, which ORs every byte's XOR into difference so that
  // the time taken does not depend on where they differ.
  if (a.size() != b.size()) {
    return false;
  }
  std::uint8_t difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    difference = static_cast<std::uint8_t>(difference | (a[i] ^ b[i]));
  }
  return difference == 0;
}

}  // namespace

PasswordHash hashPassword(std::string_view password, int iterations) {
  PasswordHash result;
  result.salt = secureRandomBytes(kSaltBytes);
  result.iterations = iterations;
  // derive rejects an iteration count below 1 by throwing, after the salt has already been drawn.
  result.hash = derive(password, result.salt, iterations);
  return result;
}

PasswordHash unmatchableHash(int iterations) {
  requirePositive(iterations);
  // The count is checked here directly, since nothing is derived that would check it.
  return PasswordHash{secureRandomBytes(kSaltBytes), secureRandomBytes(kHashBytes), iterations};
}

bool verifyPassword(std::string_view password, const PasswordHash& stored) {
  // stored.iterations is used as it stands, so a stored count below 1 throws "internal" rather
  // than returning false.
  return equalInConstantTime(derive(password, stored.salt, stored.iterations), stored.hash);
}

std::uint64_t derivationCount() {
  return derivations.load(std::memory_order_relaxed);
}

}  // namespace jw::cloud::backend
