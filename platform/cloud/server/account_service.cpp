/*
 * Creates accounts, signs callers in and out, and turns session tokens into callers, all on the
 * PostgreSQL connection each call is given. Passwords are stored as salt, hash and iteration
 * count. A session is a random token handed back in the Session, and only its SHA-256 is stored,
 * with an expiry. Sign-in asks SignInLimiter before any lookup and reports each refused password
 * to it. authenticate and the callerFrom overloads share kSessionQuery's column layout: id, uid,
 * then whether the session is still unexpired.
 */
#include "platform/cloud/server/account_service.h"

#include <openssl/sha.h>

#include "platform/cloud/backend/account_store.h"
#include "platform/cloud/backend/password_hasher.h"
#include "platform/cloud/backend/secure_random.h"
#include "platform/cloud/backend/sign_in_policy.h"
#include "platform/cloud/server/pg.h"
#include "platform/cloud/server/sign_in_limiter.h"

namespace jw::cloud::server {
namespace {

using backend::CloudError;

constexpr std::size_t kMinPasswordLength = 6;

CloudError invalidCredential() {
  return CloudError("invalid-credential", "The e-mail address or the password is wrong.");
}

}  // namespace

AccountService::AccountService(AccountRules rules)
    : rules_(rules), unknownAccount_(backend::unmatchableHash(rules_.pbkdf2Iterations)) {}

// A plain SHA-256 of the token's bytes, always 32 bytes. Storing and looking up both go through
// it, so a token matches only byte for byte.
std::vector<std::uint8_t> AccountService::tokenHash(std::string_view token) {
  std::vector<std::uint8_t> digest(SHA256_DIGEST_LENGTH);
  SHA256(reinterpret_cast<const unsigned char*>(token.data()), token.size(), digest.data());
  return digest;
}

backend::Session AccountService::create(PgConnection& db, std::string_view email,
                                        std::string_view password) {
  // Insert and lookup both use the normalized form, so the unique e-mail rule and sign-in compare
  // the same text.
  const std::string address = backend::normalizedEmail(email);
  // This counts bytes, not characters: two three-byte UTF-8 characters already reach six.
  if (password.size() < kMinPasswordLength) {
    throw CloudError("weak-password", "The password must be at least 6 characters long.");
  }
  const backend::PasswordHash hash = backend::hashPassword(password, rules_.pbkdf2Iterations);
  backend::Account account{backend::secureRandomId(28), address};
  // A taken address yields zero returned rows instead of an error. That makes the insert itself
  // the duplicate check, with no separate SELECT that another insert could race.
  auto inserted = db.exec(
      "INSERT INTO accounts (uid, email, salt, hash, iterations) VALUES ($1, $2, $3, $4, $5)"
      " ON CONFLICT (email) DO NOTHING RETURNING 1::bigint",
      PgParams()
          .text(account.uid)
          .text(address)
          .bytes(hash.salt)
          .bytes(hash.hash)
          .integer(hash.iterations));
  if (inserted.rows() == 0) {
    throw CloudError("email-already-in-use",
                     "The e-mail address is already in use by another account.");
  }
  return startSession(db, std::move(account));
}

backend::Session AccountService::signIn(PgConnection& db, std::string_view email,
                                        std::string_view password, const std::string& address) {
  const std::string normalized = backend::normalizedEmail(email);
  // A throttled caller is refused before any lookup or hash is done.
  if (SignInLimiter::mustWait(db, normalized, address)) {
    throw backend::SignInPolicy::tooManyRequests();
  }
  auto lookup =
      db.exec("SELECT uid, salt, hash, iterations::bigint, disabled FROM accounts WHERE email = $1",
              PgParams().text(normalized));
  if (lookup.rows() == 0) {
    // The result is ignored. The call only costs one hash, as a wrong password does.
    backend::verifyPassword(password, unknownAccount_);
    SignInLimiter::recordFailure(db, normalized, address);
    throw invalidCredential();
  }
  backend::PasswordHash stored;
  stored.salt.assign(lookup.bytes(0, 1).begin(), lookup.bytes(0, 1).end());
  stored.hash.assign(lookup.bytes(0, 2).begin(), lookup.bytes(0, 2).end());
  // The count comes from the row, not rules_, so a hash made with an earlier count still verifies.
  stored.iterations = static_cast<int>(lookup.integer(0, 3));
  if (!backend::verifyPassword(password, stored)) {
    SignInLimiter::recordFailure(db, normalized, address);
    throw invalidCredential();
  }
  // This is checked only after the password matches. A wrong password on a disabled account
  // therefore reads as invalid-credential and counts as a failure.
  if (lookup.flag(0, 4)) {
    throw CloudError("user-disabled", "The user account has been disabled.");
  }
  SignInLimiter::recordSuccess(db, normalized);
  return startSession(db, backend::Account{lookup.text(0, 0), normalized});
}

void AccountService::signOut(PgConnection& db, std::string_view token) {
  // An unknown token matches no row, so signing out twice changes nothing more.
  db.exec("DELETE FROM sessions WHERE token_hash = $1", PgParams().bytes(tokenHash(token)));
}

Caller AccountService::authenticate(PgConnection& db, std::string_view token) {
  return callerFrom(db.exec(kSessionQuery, PgParams().bytes(tokenHash(token))));
}

Caller AccountService::callerFrom(const PgResult& session) {
  // No row becomes -1, which the other overload turns into the no-valid-session refusal.
  return callerFrom(session, session.rows() > 0 ? 0 : -1);
}

Caller AccountService::callerFrom(const PgResult& sessions, int row) {
  if (row < 0) {
    throw CloudError("permission-denied", "The request carries no valid session");
  }
  // Column 2 is expires > now(). An expired session still has its row but is refused.
  if (!sessions.flag(row, 2)) {
    throw CloudError("permission-denied", "The session has expired; sign in again");
  }
  return Caller{sessions.text(row, 1), sessions.integer(row, 0)};
}

backend::Session AccountService::startSession(PgConnection& db, backend::Account account) {
  backend::Session session{std::move(account), backend::secureRandomId(40)};
  // Only the token's hash is kept: a copy of the database opens no session.
  db.exec(
      "INSERT INTO sessions (token_hash, uid, expires)"
      " VALUES ($1, $2, now() + make_interval(secs => $3))",
      PgParams()
          .bytes(tokenHash(session.token))
          .text(session.account.uid)
          .integer(rules_.sessionLifetime.count()));
  return session;
}

}  // namespace jw::cloud::server
