#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace jw::cloud::backend {

// Bytes from the operating system's cryptographic random source (OpenSSL natively, BCrypt on
// Windows). Throws CloudError("internal") when the source fails; never falls back to a weaker one.
std::vector<std::uint8_t> secureRandomBytes(std::size_t count);

// `length` characters drawn uniformly from A-Z, a-z, 0-9 (no modulo bias).
std::string secureRandomId(std::size_t length = 20);

}  // namespace jw::cloud::backend
