/*
 * Keeps accounts in the accounts table under the address that normalizedEmail produces, so every
 * lookup matches one form. create checks the password length and that the address is free before
 * it hashes and inserts. verify asks the sign-in limiter first, hashes once whether or not a row
 * matched, and reports each outcome to the limiter.
 */
#include "platform/cloud/backend/account_store.h"

#include <algorithm>
#include <cctype>

#include "platform/cloud/backend/secure_random.h"
#include "platform/cloud/backend/sqlite_db.h"

namespace jw::cloud::backend {
namespace {

// Counted in bytes of the password as given, not in characters.
constexpr std::size_t kMinPasswordLength = 6;

bool isBlank(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

CloudError invalidCredential() {
  return CloudError("invalid-credential", "The e-mail address or the password is wrong.");
}

}  // namespace

std::string normalizedEmail(std::string_view email) {
  while (!email.empty() && isBlank(email.front())) {
    email.remove_prefix(1);
  }
  while (!email.empty() && isBlank(email.back())) {
    email.remove_suffix(1);
  }
  std::string result(email);
  std::transform(result.begin(), result.end(), result.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const auto at = result.find('@');
  const bool wellFormed =
      at != std::string::npos && at > 0 && result.find('@', at + 1) == std::string::npos &&
      std::none_of(result.begin(), result.end(), isBlank) && [&] {
        const std::string_view domain = std::string_view(result).substr(at + 1);
        // An empty domain, as in "a@", gives npos here, which ends the test before domain.back()
        // is read.
        const auto dot = domain.find('.');
        return dot != std::string_view::npos && dot > 0 && domain.back() != '.' &&
               domain.find("..") == std::string_view::npos;
      }();
  if (!wellFormed) {
    throw CloudError("invalid-email", "The e-mail address is badly formatted.");
  }
  return result;
}

AccountStore::AccountStore(SqliteDatabase& db, int iterations, SignInLimiter::Clock clock)
    : db_(db),
      iterations_(iterations),
      unknownAccount_(unmatchableHash(iterations)),
      limiter_(db, std::move(clock)) {}

Account AccountStore::create(std::string_view email, std::string_view password) {
  const std::string address = normalizedEmail(email);
  if (password.size() < kMinPasswordLength) {
    throw CloudError("weak-password", "The password must be at least 6 characters long.");
  }
  auto existing = db_.prepare("SELECT 1 FROM accounts WHERE email = ?1");
  existing.bind(1, address);
  if (existing.step()) {
    throw CloudError("email-already-in-use",
                     "The e-mail address is already in use by another account.");
  }
  // The iterations are stored in the row, so verify checks each row with the count it was hashed
  // with.
  const PasswordHash hash = hashPassword(password, iterations_);
  Account account{secureRandomId(28), address};
  auto insert = db_.prepare(
      "INSERT INTO accounts (uid, email, salt, hash, iterations) VALUES (?1, ?2, ?3, ?4, ?5)");
  insert.bind(1, account.uid)
      .bind(2, address)
      .bind(3, hash.salt)
      .bind(4, hash.hash)
      .bind(5, std::int64_t{hash.iterations});
  insert.run();
  return account;
}

Account AccountStore::verify(std::string_view email, std::string_view password) {
  const std::string address = normalizedEmail(email);
  if (limiter_.mustWait(address)) {
    throw SignInPolicy::tooManyRequests();
  }
  auto lookup =
      db_.prepare("SELECT uid, salt, hash, iterations, disabled FROM accounts WHERE email = ?1");
  lookup.bind(1, address);
  if (!lookup.step()) {
    // The result is ignored; an unknown address still pays for one hash before it fails like a
    // wrong password.
    verifyPassword(password, unknownAccount_);
    limiter_.recordFailure(address);
    throw invalidCredential();
  }
  const std::string uid = lookup.text(0);
  PasswordHash stored;
  stored.salt.assign(lookup.blob(1).begin(), lookup.blob(1).end());
  stored.hash.assign(lookup.blob(2).begin(), lookup.blob(2).end());
  // Read from the row rather than from iterations_, so rows hashed with another count still
  // verify.
  stored.iterations = static_cast<int>(lookup.integer(3));
  const bool disabled = lookup.integer(4) != 0;
  if (!verifyPassword(password, stored)) {
    limiter_.recordFailure(address);
    throw invalidCredential();
  }
  // Checked only after the password matched, so a wrong password gets invalid-credential whether
  // or not the account is disabled. A disabled account records neither a failure nor a success.
  if (disabled) {
    throw CloudError("user-disabled", "The user account has been disabled.");
  }
  limiter_.recordSuccess(address);
  return Account{uid, address};
}

// The address is normalized as in create, so any casing finds the row; an address with no account
// matches no row.
void AccountStore::setDisabled(std::string_view email, bool disabled) {
  auto update = db_.prepare("UPDATE accounts SET disabled = ?1 WHERE email = ?2");
  update.bind(1, std::int64_t{disabled ? 1 : 0}).bind(2, normalizedEmail(email));
  update.run();
}

}  // namespace jw::cloud::backend
