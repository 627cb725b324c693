#include "platform/cloud/backend/sign_in_limiter.h"

#include <algorithm>

#include "platform/cloud/backend/sqlite_db.h"

namespace jw::cloud::backend {
namespace {

constexpr std::int64_t kMinuteMs = 60000;

std::int64_t milliseconds(std::chrono::milliseconds duration) {
  return duration.count();
}

// The wait after `failures` failures in a row.
std::int64_t delayMs(std::int64_t failures) {
  if (failures <= SignInLimiter::kFreeFailures) {
    return 0;
  }
  const std::int64_t doublings =
      std::min<std::int64_t>(failures - SignInLimiter::kFreeFailures - 1, 20);
  return std::min(milliseconds(SignInLimiter::kFirstDelay) << doublings,
                  milliseconds(SignInLimiter::kMaxDelay));
}

}  // namespace

std::int64_t SignInLimiter::nowMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(clock_().time_since_epoch()).count();
}

bool SignInLimiter::mustWait(const std::string& email) {
  const std::int64_t now = nowMs();
  auto recent = db_.prepare("SELECT COUNT(*) FROM recent_sign_in_failures WHERE at_ms > ?1");
  recent.bind(1, now - kMinuteMs);
  if (recent.step() && recent.integer(0) >= kMaxFailuresPerMinute) {
    return true;
  }
  auto own = db_.prepare("SELECT failures, last_ms FROM sign_in_failures WHERE email = ?1");
  own.bind(1, email);
  if (!own.step()) {
    return false;
  }
  const std::int64_t last = own.integer(1);
  return now - last < delayMs(own.integer(0)) && now - last < milliseconds(kForgetAfter);
}

void SignInLimiter::recordFailure(const std::string& email) {
  const std::int64_t now = nowMs();
  SqliteDatabase::Transaction transaction(db_);
  auto forget = db_.prepare("DELETE FROM sign_in_failures WHERE last_ms <= ?1");
  forget.bind(1, now - milliseconds(kForgetAfter));
  forget.run();
  auto count = db_.prepare(
      "INSERT INTO sign_in_failures (email, failures, last_ms) VALUES (?1, 1, ?2)"
      " ON CONFLICT (email) DO UPDATE SET failures = failures + 1, last_ms = excluded.last_ms");
  count.bind(1, email).bind(2, now);
  count.run();
  auto expire = db_.prepare("DELETE FROM recent_sign_in_failures WHERE at_ms <= ?1");
  expire.bind(1, now - kMinuteMs);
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
