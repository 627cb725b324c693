#pragma once

#include <optional>

#include "platform/cloud/client/auth.h"
#include "platform/state/async_value.h"
#include "platform/state/stream_provider.h"

namespace jotwell {

using AuthState = jw::state::AsyncValue<std::optional<jw::cloud::User>>;

// The signed-in user, or none: loading until the authentication client's stream of sign-in state
// changes delivers, then its latest value (or its failure).
extern const jw::state::StreamProvider<std::optional<jw::cloud::User>> authStateProvider;

// The user of the sign-in state's latest data, kept while it loads again or has failed; none
// before it has delivered any.
std::optional<jw::cloud::User> knownUser(const AuthState& state);

}  // namespace jotwell
