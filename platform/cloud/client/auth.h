#pragma once

#include <optional>
#include <string>

#include "platform/async/future.h"
#include "platform/async/stream.h"

namespace jw::cloud {

struct User {
  std::string uid;
  std::string email;
  bool operator==(const User&) const = default;
};

// The default app's authentication client. Failures are AuthException.
class Auth {
 public:
  static Auth& instance();

  // The signed-in user as last reported by the native side (none before initializeApp).
  std::optional<User> currentUser() const;
  // First the current user or none, then every change. Each call gives its own stream.
  async::Stream<std::optional<User>> authStateChanges();
  // On success the user is signed in and currentUser() reports it when the future completes.
  async::Future<User> signInWithEmailAndPassword(std::string email, std::string password);
  async::Future<User> createUserWithEmailAndPassword(std::string email, std::string password);
  async::Future<void> signOut();

 private:
  Auth() = default;
};

}  // namespace jw::cloud
