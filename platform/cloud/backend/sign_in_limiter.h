#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace jw::cloud::backend {

class SqliteDatabase;

// Slows password guessing down, with its counts in the backend's database so that a restart
// does not reset them. Per e-mail: from the third failure in a row on, each failure makes that
// e-mail wait before its next sign-in (1 s, doubling up to 15 minutes); once the wait is over
// the right password signs in as before. For the backend as a whole: after kMaxFailuresPerMinute
// failures within a minute, every sign-in waits until the oldest of them is a minute old. Runs
// on the backend's thread.
class SignInLimiter {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;
  static constexpr int kFreeFailures = 2;
  static constexpr std::chrono::seconds kFirstDelay{1};
  static constexpr std::chrono::minutes kMaxDelay{15};
  static constexpr int kMaxFailuresPerMinute = 100;
  // An e-mail whose last failure is this old starts again from none.
  static constexpr std::chrono::hours kForgetAfter{24};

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
