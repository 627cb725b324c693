/*
 * Implements the authentication client on top of the shared ClientState. Sign-in and account
 * creation send the email and password over the auth channel, turn the reply into a User and
 * record it in the shared state before completing, and sign-out clears the user once the native
 * side answers. authStateChanges wraps the state's broadcast stream of user changes in a per-call
 * controller that first emits the current user, then forwards later users, errors and the close,
 * and cancels its subscription when the caller cancels.
 */
#include "platform/cloud/client/auth.h"

#include "platform/cloud/client/client_state.h"
#include "platform/cloud/client/cloud_exception.h"
#include "platform/cloud/client/wire.h"

namespace jw::cloud {

namespace {

using detail::ClientState;

async::Future<User> signInWith(std::string method, std::string email, std::string password) {
  auto call = detail::callAuth(std::move(method), Map{{"email", email}, {"password", password}});
  const Value reply = co_await std::move(call);
  std::optional<User> user = wire::userFrom(reply);
  // A reply that decodes to no user counts as an internal failure, not as a sign-in with nobody
  // signed in, and the shared state is left as it was.
  if (!user) {
    throw AuthException("internal", "the native side reported no user after signing in");
  }
  // Recording the user before co_return is what lets currentUser() report it once the returned
  // future completes.
  ClientState::get().setUser(user);
  co_return *user;
}

async::Future<void> signOutNow() {
  auto call = detail::callAuth("signOut", nullptr);
  co_await std::move(call);
  // Cleared only after the native side confirms, so a failed sign-out keeps the previous user
  // current.
  ClientState::get().setUser(std::nullopt);
}

}  // namespace

Auth& Auth::instance() {
  static Auth auth;
  return auth;
}

std::optional<User> Auth::currentUser() const {
  return ClientState::get().currentUser;
}

async::Stream<std::optional<User>> Auth::authStateChanges() {
  auto& state = ClientState::get();
  async::StreamController<std::optional<User>> out;
  // The current value goes in first, so every subscriber gets an initial event even if nothing
  // changes later.
  out.add(state.currentUser);
  // Held in a shared_ptr so the cancel callback, which outlives this function, can still cancel
  // the forwarding subscription.
  auto forward = std::make_shared<async::StreamSubscription>(state.userChanges().listen(
      [out](std::optional<User> user) mutable {
        // Values arriving after the caller's stream has closed are dropped.
        if (!out.isClosed()) {
          out.add(std::move(user));
        }
      },
      [out](std::exception_ptr error) mutable {
        if (!out.isClosed()) {
          out.addError(std::move(error));
        }
      },
      [out]() mutable { out.close(); }));
  out.setOnCancel([forward] { forward->cancel(); });
  return out.stream();
}

async::Future<User> Auth::signInWithEmailAndPassword(std::string email, std::string password) {
  return signInWith("signIn", std::move(email), std::move(password));
}

async::Future<User> Auth::createUserWithEmailAndPassword(std::string email, std::string password) {
  return signInWith("createUser", std::move(email), std::move(password));
}

async::Future<void> Auth::signOut() {
  return signOutNow();
}

}  // namespace jw::cloud
