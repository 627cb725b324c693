/*
 * Keeps sign-in failures in two tables and hands the counts it reads back to SignInPolicy, which
 * makes the decision. sign_in_streaks holds one row per email with its run of failures.
 * failed_sign_ins holds one row per failed attempt with its address. mustWait reads these tables,
 * recordFailure and recordSuccess write them, and forgetOld prunes them. Every age is measured
 * against the database's now().
 */
#include "platform/cloud/server/sign_in_limiter.h"

#include "platform/cloud/backend/sign_in_policy.h"
#include "platform/cloud/server/pg.h"

namespace jw::cloud::server {
namespace {

using backend::SignInPolicy;

std::int64_t secondsOf(std::chrono::seconds duration) {
  return duration.count();
}

// Converted once to whole seconds for make_interval(secs => ...), which takes a number of seconds.
const std::int64_t kWindowSeconds = secondsOf(SignInPolicy::kWindow);
const std::int64_t kForgetAfterSeconds = secondsOf(SignInPolicy::kForgetAfter);

}  // namespace

bool SignInLimiter::mustWait(PgConnection& db, const std::string& email,
                             const std::string& address) {
  // Always yields exactly one row. The LEFT JOIN onto the single row of (SELECT 1) gives nulls
  // when the email has no streak recent enough. coalesce turns those nulls into 0 failures and 0
  // ms since the last failure. The third column counts failures from every address in the window;
  // the fourth counts only those from this address.
  const auto counts = db.exec(
      "SELECT coalesce(s.failures, 0)::bigint,"
      " coalesce((extract(epoch FROM now() - s.last_failure) * 1000)::bigint, 0),"
      " (SELECT count(*) FROM failed_sign_ins WHERE at > now() - make_interval(secs => $3)),"
      " (SELECT count(*) FROM failed_sign_ins"
      "   WHERE address = $2 AND at > now() - make_interval(secs => $3))"
      " FROM (SELECT 1) AS one LEFT JOIN sign_in_streaks s"
      "   ON s.email = $1 AND s.last_failure > now() - make_interval(secs => $4)",
      PgParams().text(email).text(address).integer(kWindowSeconds).integer(kForgetAfterSeconds));
  // The columns are passed in query order; the second becomes milliseconds.
  return SignInPolicy::mustWait(
      backend::SignInCounts{counts.integer(0, 0), std::chrono::milliseconds(counts.integer(0, 1)),
                            counts.integer(0, 2), counts.integer(0, 3)});
}

void SignInLimiter::recordFailure(PgConnection& db, const std::string& email,
                                  const std::string& address) {
  // In one round trip and one transaction: a streak too old to count starts again from one.
  db.execAll({
      {"DELETE FROM sign_in_streaks"
       " WHERE email = $1 AND last_failure <= now() - make_interval(secs => $2)",
       PgParams().text(email).integer(kForgetAfterSeconds)},
      {"INSERT INTO sign_in_streaks (email, failures, last_failure) VALUES ($1, 1, now())"
       " ON CONFLICT (email) DO UPDATE"
       " SET failures = sign_in_streaks.failures + 1, last_failure = excluded.last_failure",
       PgParams().text(email)},
      {"DELETE FROM failed_sign_ins WHERE at <= now() - make_interval(secs => $1)",
       PgParams().integer(kWindowSeconds)},
      {"INSERT INTO failed_sign_ins (address) VALUES ($1)", PgParams().text(address)},
  });
}

void SignInLimiter::recordSuccess(PgConnection& db, const std::string& email) {
  db.exec("DELETE FROM sign_in_streaks WHERE email = $1", PgParams().text(email));
}

// Called at service start. Streaks are kept for kForgetAfter and single failures only for kWindow,
// the same spans mustWait looks back over.
void SignInLimiter::forgetOld(PgConnection& db) {
  db.exec("DELETE FROM sign_in_streaks WHERE last_failure <= now() - make_interval(secs => $1)",
          PgParams().integer(kForgetAfterSeconds));
  db.exec("DELETE FROM failed_sign_ins WHERE at <= now() - make_interval(secs => $1)",
          PgParams().integer(kWindowSeconds));
}

}  // namespace jw::cloud::server
