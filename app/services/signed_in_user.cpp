/*
 * Turns the authentication client's optional current user into a uid, throwing rather than
 * returning an empty value.
 */
#include "services/signed_in_user.h"

#include "platform/async/errors.h"
#include "platform/cloud/client/auth.h"

namespace jotwell {

std::string signedInUid() {
  std::optional<jw::cloud::User> user = jw::cloud::Auth::instance().currentUser();
  if (!user) {
    throw jw::async::StateError("Not signed in");
  }
  return std::move(user->uid);
}

}  // namespace jotwell
