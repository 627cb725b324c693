#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

namespace jw::os {

using Bytes = std::vector<std::uint8_t>;

// Data protection refused to encrypt, or a blob that cannot be decrypted for this user.
class ProtectedDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Encrypts data so that only the current user can decrypt it again.
class DataProtector {
 public:
  virtual ~DataProtector() = default;
  virtual Bytes protect(std::span<const std::uint8_t> plain) const = 0;
  virtual Bytes unprotect(std::span<const std::uint8_t> blob) const = 0;
};

// Windows: the data-protection API for the current user (no entropy, no description, no
// prompt). Natively there is none: the protector given to setDataProtector() (tests), and
// until then one that refuses every call, so that nothing is ever stored unprotected.
std::shared_ptr<const DataProtector> dataProtector();

#ifndef _WIN32
void setDataProtector(std::shared_ptr<const DataProtector> protector);
#endif

}  // namespace jw::os
