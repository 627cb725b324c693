#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace jw::cloud::backend {

// Salted PBKDF2-HMAC-SHA256 password hashes (OpenSSL natively, BCrypt on Windows).
struct PasswordHash {
  std::vector<std::uint8_t> salt;  // 16 random bytes
  std::vector<std::uint8_t> hash;  // 32 bytes
  int iterations = 0;
};

// A new hash of `password` with a fresh random salt.
PasswordHash hashPassword(std::string_view password, int iterations);
// What a sign-in for an unknown e-mail checks against: random salt and hash bytes that no password
// gives, so checking one costs one hash, as for a real account, without deriving one beforehand.
PasswordHash unmatchableHash(int iterations);
// Whether `password` gives `stored` again; the comparison takes the same time wherever the
// hashes differ.
bool verifyPassword(std::string_view password, const PasswordHash& stored);
// How many hashes this process has derived (by either call): what one sign-in costs, for tests
// that every refusal costs the same.
std::uint64_t derivationCount();

}  // namespace jw::cloud::backend
