/*
 * Tests the client's e-mail and password auth through a harness that drives a run loop and owns
 * the backend. Auth::instance is shared, and the auth state stream reports states asynchronously,
 * so the tests run the loop until the expected states arrive.
 */
#include <gtest/gtest.h>

#include "platform/cloud/client/auth.h"
#include "platform/cloud/client/cloud_exception.h"
#include "tests/support/cloud_harness.h"

namespace jw::cloud {
namespace {

class Authentication : public ::testing::Test {
 protected:
  // Waits on the future and returns the AuthException it fails with. Other exception types escape.
  // A success is reported as a test failure, and an empty exception is returned so the caller can
  // go on.
  AuthException failureOf(async::Future<User> future) {
    try {
      cloud.wait(std::move(future));
    } catch (const AuthException& error) {
      return error;
    }
    ADD_FAILURE() << "no AuthException";
    return AuthException("", "");
  }

  async::RunLoop loop;
  testing::CloudHarness cloud{loop};
  Auth& auth = Auth::instance();
};

TEST_F(Authentication, TheStateStreamGivesTheCurrentUserFirstThenEveryChange) {
  std::vector<std::optional<User>> states;
  auto subscription =
      auth.authStateChanges().listen([&](std::optional<User> user) { states.push_back(user); });
  // The current state, with no user yet, arrives only once the loop runs, not during listen().
  ASSERT_TRUE(cloud.runUntil([&] { return states.size() == 1; }));
  EXPECT_EQ(states[0], std::nullopt);

  const User ada = cloud.createUser("ada@example.com", "first-secret");
  EXPECT_EQ(auth.currentUser(), ada) << "current when the sign-up completes";
  EXPECT_EQ(ada.email, "ada@example.com");
  EXPECT_FALSE(ada.uid.empty());
  cloud.signOut();
  EXPECT_EQ(auth.currentUser(), std::nullopt);
  EXPECT_EQ(cloud.signIn("ada@example.com", "first-secret"), ada);
  // Four states: the first report, the sign-up, the sign-out and the sign-in.
  ASSERT_TRUE(cloud.runUntil([&] { return states.size() == 4; }));
  EXPECT_EQ(states, (std::vector<std::optional<User>>{std::nullopt, ada, std::nullopt, ada}));

  std::vector<std::optional<User>> late;
  auto second =
      auth.authStateChanges().listen([&](std::optional<User> user) { late.push_back(user); });
  // A listener added later also gets its first report asynchronously, and that report is the user
  // signed in at the time.
  ASSERT_TRUE(cloud.runUntil([&] { return !late.empty(); }));
  EXPECT_EQ(late[0], ada) << "a new listener starts from the user signed in now";
  subscription.cancel();
  second.cancel();
}

TEST_F(Authentication, FailuresCarryTheAuthCodeAndMessage) {
  cloud.createUser("ada@example.com", "first-secret");
  cloud.signOut();
  struct Case {
    const char* what;
    bool create;
    const char* email;
    const char* password;
    const char* code;
  };
  // An unknown e-mail gives the same code as a wrong password, so the reply does not reveal which
  // e-mails have accounts.
  const Case cases[] = {
      {"wrong password", false, "ada@example.com", "not-it", "invalid-credential"},
      {"unknown e-mail", false, "nobody@example.com", "first-secret", "invalid-credential"},
      {"taken e-mail", true, "ada@example.com", "another-secret", "email-already-in-use"},
      {"short password", true, "bob@example.com", "12345", "weak-password"},
      {"malformed e-mail", true, "not-an-address", "long-enough", "invalid-email"},
  };
  for (const auto& c : cases) {
    const AuthException failure =
        failureOf(c.create ? auth.createUserWithEmailAndPassword(c.email, c.password)
                           : auth.signInWithEmailAndPassword(c.email, c.password));
    EXPECT_EQ(failure.code(), c.code) << c.what;
    // what() is built as "[auth/<code>] <message>".
    EXPECT_EQ(std::string(failure.what()), "[auth/" + failure.code() + "] " + failure.message());
  }
  // None of the failed attempts signed anyone in.
  EXPECT_EQ(auth.currentUser(), std::nullopt);

  cloud.backend().setUserDisabled("ada@example.com", true);
  EXPECT_EQ(failureOf(auth.signInWithEmailAndPassword("ada@example.com", "first-secret")).code(),
            "user-disabled");

  cloud.setBackendReachable(false);
  // An unreachable backend surfaces in the client as network-request-failed.
  EXPECT_EQ(failureOf(auth.signInWithEmailAndPassword("ada@example.com", "first-secret")).code(),
            "network-request-failed");
}

}  // namespace
}  // namespace jw::cloud
