#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "platform/cloud/backend/sign_in_policy.h"

namespace jw::cloud::backend {

class SqliteDatabase;

// The embedded backend's sign-in counts, in its database, under SignInPolicy's rules. Runs on
// the backend's thread.
class SignInLimiter {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  static constexpr const char* kSchema =
      "CREATE TABLE IF NOT EXISTS sign_in_failures ("
      " email TEXT PRIMARY KEY, failures INTEGER NOT NULL, last_ms INTEGER NOT NULL)"
      " WITHOUT ROWID;"
      "CREATE TABLE IF NOT EXISTS recent_sign_in_failures ("
      " id INTEGER PRIMARY KEY, at_ms INTEGER NOT NULL);";

  SignInLimiter(SqliteDatabase& db, Clock clock) : db_(db), clock_(std::move(clock)) {}

  // Whether a sign-in for `email` must be refused now, without looking at its password.
  bool mustWait(const std::string& email);
  void recordFailure(const std::string& email);
  void recordSuccess(const std::string& email);

 private:
  std::int64_t nowMs() const;

  SqliteDatabase& db_;
  Clock clock_;
};

}  // namespace jw::cloud::backend
