#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cloud/backend/backend.h"
#include "platform/cloud/backend/password_hasher.h"

namespace jw::cloud::server {

class PgConnection;
class PgResult;

// Who a request's token belongs to.
struct Caller {
  std::string uid;
  std::int64_t sessionId = 0;
};

struct AccountRules {
  int pbkdf2Iterations = 210000;
  std::chrono::seconds sessionLifetime = std::chrono::hours(24 * 30);
};

// Accounts, sign-in limits and sessions in PostgreSQL, with the embedded backend's codes,
// password and sign-in rules. Stateless but for what it computes at construction: every call
// works on the connection it is given, so any worker of any process can serve any request.
// Failures throw CloudError. Every refused password costs one hash, whether the e-mail has an
// account or not, so that timing does not tell which accounts exist.
class AccountService {
 public:
  // Derives the hash that unknown e-mails are checked against: construct it at start-up.
  explicit AccountService(AccountRules rules);

  backend::Session create(PgConnection& db, std::string_view email, std::string_view password);
  // `address` is the client's network address, which the sign-in limits count too.
  backend::Session signIn(PgConnection& db, std::string_view email, std::string_view password,
                          const std::string& address);
  void signOut(PgConnection& db, std::string_view token);
  // The caller behind a token; "permission-denied" for an unknown, ended or expired session.
  Caller authenticate(PgConnection& db, std::string_view token);

  // The same as parts of other work: the statement that looks a token's session up (its one
  // parameter is tokenHash()), and the caller or the failure from its result.
  static constexpr const char* kSessionQuery =
      "SELECT id, uid, expires > now() FROM sessions WHERE token_hash = $1";
  static std::vector<std::uint8_t> tokenHash(std::string_view token);
  static Caller callerFrom(const PgResult& session);
  // The same from row `row` of a result with kSessionQuery's columns first; none for -1.
  static Caller callerFrom(const PgResult& sessions, int row);

 private:
  backend::Session startSession(PgConnection& db, backend::Account account);

  AccountRules rules_;
  backend::PasswordHash unknownAccount_;
};

}  // namespace jw::cloud::server
