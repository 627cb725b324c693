#include "services/credential_store.h"

#include "platform/os/protected_store.h"

namespace jotwell {
namespace {
constexpr std::string_view kEmailKey = "auth_email";
constexpr std::string_view kPasswordKey = "auth_password";
}  // namespace

jw::async::Future<void> CredentialStore::save(std::string email, std::string password) {
  const auto store = jw::os::ProtectedStore::forCurrentUser();
  store.write(kEmailKey, email);
  store.write(kPasswordKey, password);
  co_return;
}

jw::async::Future<std::optional<Credentials>> CredentialStore::read() {
  try {
    const auto store = jw::os::ProtectedStore::forCurrentUser();
    std::optional<std::string> email = store.read(kEmailKey);
    std::optional<std::string> password = store.read(kPasswordKey);
    if (email && password) {
      co_return Credentials{std::move(*email), std::move(*password)};
    }
  } catch (...) {
    // A damaged store costs one automatic sign-in; loading it has already deleted it.
  }
  co_return std::nullopt;
}

jw::async::Future<void> CredentialStore::clear() {
  try {
    const auto store = jw::os::ProtectedStore::forCurrentUser();
    store.remove(kEmailKey);
    store.remove(kPasswordKey);
  } catch (...) {
    // Forgetting never fails: a damaged store is already gone.
  }
  co_return;
}

}  // namespace jotwell
