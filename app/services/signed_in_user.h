#pragma once

#include <string>

namespace jotwell {

// The uid of the user signed in to the default app's authentication client, looked up anew on
// every call. Throws jw::async::StateError("Not signed in") when nobody is.
std::string signedInUid();

}  // namespace jotwell
