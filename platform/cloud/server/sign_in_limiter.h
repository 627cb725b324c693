#pragma once

#include <string>

namespace jw::cloud::server {

class PgConnection;

// The service's sign-in counts, in PostgreSQL and under the database's clock, so that a restart
// resets nothing and every process of the service counts alike; the rules are SignInPolicy's.
// Stateless: each call works on the connection it is given.
class SignInLimiter {
 public:
  // Whether a sign-in for `email` (normalised) from `address` must be refused now, without
  // looking at its password.
  static bool mustWait(PgConnection& db, const std::string& email, const std::string& address);
  static void recordFailure(PgConnection& db, const std::string& email, const std::string& address);
  static void recordSuccess(PgConnection& db, const std::string& email);
  // Drops what the rules no longer look at; the counts are right without it.
  static void forgetOld(PgConnection& db);
};

}  // namespace jw::cloud::server
