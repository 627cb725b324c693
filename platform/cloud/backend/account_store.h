#pragma once

#include <string>
#include <string_view>

#include "platform/cloud/backend/backend.h"
#include "platform/cloud/backend/password_hasher.h"
#include "platform/cloud/backend/sign_in_limiter.h"

namespace jw::cloud::backend {

class SqliteDatabase;

// Accounts of the embedded backend: e-mail (compared without regard to case), uid, and the
// password only as a salted PBKDF2 hash. Runs on the backend's thread. Failures throw CloudError
// with the auth codes. Every refused password costs one hash, whether the e-mail has an account
// or not, so that timing does not tell which accounts exist.
class AccountStore {
 public:
  AccountStore(SqliteDatabase& db, int iterations, SignInLimiter::Clock clock);

  static constexpr const char* kSchema =
      "CREATE TABLE IF NOT EXISTS accounts ("
      " uid TEXT PRIMARY KEY, email TEXT NOT NULL UNIQUE, salt BLOB NOT NULL,"
      " hash BLOB NOT NULL, iterations INTEGER NOT NULL, disabled INTEGER NOT NULL DEFAULT 0);";

  Account create(std::string_view email, std::string_view password);
  Account verify(std::string_view email, std::string_view password);
  void setDisabled(std::string_view email, bool disabled);

 private:
  SqliteDatabase& db_;
  int iterations_;
  PasswordHash unknownAccount_;  // what a sign-in for an unknown e-mail checks against
  SignInLimiter limiter_;
};

// Lower-cased and trimmed; throws CloudError("invalid-email") unless it looks like an address.
std::string normalizedEmail(std::string_view email);

}  // namespace jw::cloud::backend
