/*
 * Provides the sign-in state as a stream provider and reads a user out of it.
 */
#include "providers/auth_provider.h"

namespace jotwell {

const jw::state::StreamProvider<std::optional<jw::cloud::User>> authStateProvider(
    [](jw::state::Ref&) { return jw::cloud::Auth::instance().authStateChanges(); });

std::optional<jw::cloud::User> knownUser(const AuthState& state) {
  const auto* latest = state.valueOrNull();
  // Before any data the latest value is null, giving none.
  return latest != nullptr ? *latest : std::nullopt;
}

}  // namespace jotwell
