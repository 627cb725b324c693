/*
 * Keeps SignInPolicy's counts in two SQLite tables. One table holds a row per e-mail with its
 * failures in a row and the time of its last failure. The other holds a row per recent failure of
 * any e-mail. mustWait reads both tables into SignInCounts, and recordFailure and recordSuccess
 * update them.
 */
#include "platform/cloud/backend/sign_in_limiter.h"

#include "platform/cloud/backend/sqlite_db.h"

namespace jw::cloud::backend {
namespace {

constexpr std::int64_t kWindowMs =
    std::chrono::duration_cast<std::chrono::milliseconds>(SignInPolicy::kWindow).count();
constexpr std::int64_t kForgetAfterMs =
    std::chrono::duration_cast<std::chrono::milliseconds>(SignInPolicy::kForgetAfter).count();

}  // namespace

std::int64_t SignInLimiter::nowMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(clock_().time_since_epoch()).count();
}

bool SignInLimiter::mustWait(const std::string& email) {
  const std::int64_t now = nowMs();
  SignInCounts counts;
  auto recent = db_.prepare("SELECT COUNT(*) FROM recent_sign_in_failures WHERE at_ms > ?1");
  recent.bind(1, now - kWindowMs);
  if (recent.step()) {
    counts.recentFailures = recent.integer(0);
  }
  auto own = db_.prepare(
      "SELECT failures, last_ms FROM sign_in_failures WHERE email = ?1 AND last_ms > ?2");
  // Rows older than kForgetAfter are ignored here even before recordFailure deletes them.
  // recentFailuresFromAddress is left at 0.
  own.bind(1, email).bind(2, now - kForgetAfterMs);
  if (own.step()) {
    counts.failuresInARow = own.integer(0);
    // With 3 failures, the last one 500 ms ago, delayAfter(3) is 1 s; 500 ms is less than 1 s, so
    // the sign-in waits.
    counts.sinceLastFailure = std::chrono::milliseconds(now - own.integer(1));
  }
  return SignInPolicy::mustWait(counts);
}

void SignInLimiter::recordFailure(const std::string& email) {
  const std::int64_t now = nowMs();
  // The transaction applies the four writes together: all of them or none.
  SqliteDatabase::Transaction transaction(db_);
  // Stale rows are deleted first, so an e-mail whose last failure is a day old restarts at 1 in
  // the insert below and does not add to its old count.
  auto forget = db_.prepare("DELETE FROM sign_in_failures WHERE last_ms <= ?1");
  forget.bind(1, now - kForgetAfterMs);
  forget.run();
  auto count = db_.prepare(
      "INSERT INTO sign_in_failures (email, failures, last_ms) VALUES (?1, 1, ?2)"
      " ON CONFLICT (email) DO UPDATE SET failures = failures + 1, last_ms = excluded.last_ms");
  count.bind(1, email).bind(2, now);
  count.run();
  auto expire = db_.prepare("DELETE FROM recent_sign_in_failures WHERE at_ms <= ?1");
  expire.bind(1, now - kWindowMs);
  expire.run();
  auto log = db_.prepare("INSERT INTO recent_sign_in_failures (at_ms) VALUES (?1)");
  log.bind(1, now);
  log.run();
  transaction.commit();
}

void SignInLimiter::recordSuccess(const std::string& email) {
  auto clear = db_.prepare("DELETE FROM sign_in_failures WHERE email = ?1");
  clear.bind(1, email);
  clear.run();
}

}  // namespace jw::cloud::backend
