#pragma once

#include <optional>
#include <string>

#include "platform/async/future.h"

namespace jotwell {

struct Credentials {
  std::string email;
  std::string password;

  bool operator==(const Credentials&) const = default;
};

// The e-mail address and password of the last successful sign-in, kept in the per-user protected
// store under "auth_email" and "auth_password".
class CredentialStore {
 public:
  CredentialStore() = delete;

  // Stores the e-mail, then the password; every failure reaches the caller.
  static jw::async::Future<void> save(std::string email, std::string password);
  // Both texts, or none when either is missing or any failure occurs.
  static jw::async::Future<std::optional<Credentials>> read();
  // Removes the e-mail, then the password; a failure ends it quietly.
  static jw::async::Future<void> clear();
};

}  // namespace jotwell
