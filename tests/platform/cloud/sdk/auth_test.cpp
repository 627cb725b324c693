/*
 * Checks SDK authentication against the embedded backend: the auth state stream, the failure codes
 * of sign-up and sign-in, and the rule that reads and writes stay inside users/<uid>. It also
 * checks that signing out ends listeners and that a pending write is sent only as the user who
 * made it. The tests use SdkTest's signUp, await, codeOf and follow, each of which runs the loop
 * until a future or a stream has delivered.
 */
#include <gtest/gtest.h>

#include "platform/cloud/backend/cloud_error.h"
#include "tests/platform/cloud/sdk/sdk_fixture.h"

namespace jw::cloud::sdk::testing {
namespace {

using AuthTest = SdkTest;

TEST_F(AuthTest, StateStreamStartsWithTheCurrentUserAndFollowsChanges) {
  std::vector<std::optional<User>> states;
  auto subscription = sdk_->auth().authStateChanges().listen(
      [&](std::optional<User> user) { states.push_back(user); });
  // The first event is the current user, here none.
  runUntil([&] { return states.size() == 1; });
  const User ada = signUp();
  EXPECT_EQ(sdk_->auth().currentUser(), ada);
  await(sdk_->auth().signOut());
  EXPECT_EQ(sdk_->auth().currentUser(), std::nullopt);
  // The leading space and upper-case letters still sign in as ada.
  await(sdk_->auth().signIn(" ADA@example.com", "secret1"));
  runUntil([&] { return states.size() == 4; });
  // One event for each change, starting with the state before any sign-in.
  EXPECT_EQ(states, (std::vector<std::optional<User>>{std::nullopt, ada, std::nullopt, ada}));
  std::vector<std::optional<User>> late;
  auto second = sdk_->auth().authStateChanges().listen(
      [&](std::optional<User> user) { late.push_back(user); });
  runUntil([&] { return late.size() == 1; });
  // A listener added later gets the current user first.
  EXPECT_EQ(late[0], ada);
  subscription.cancel();
  second.cancel();
}

TEST_F(AuthTest, FailuresCarryTheAuthCodes) {
  signUp();
  await(sdk_->auth().signOut());
  EXPECT_EQ(codeOf(sdk_->auth().signIn("ada@example.com", "wrong!")), "invalid-credential");
  // A wrong password and an unknown email fail with the same code.
  EXPECT_EQ(codeOf(sdk_->auth().signIn("nobody@example.com", "secret1")), "invalid-credential");
  EXPECT_EQ(codeOf(sdk_->auth().createUser("ada@example.com", "secret1")), "email-already-in-use");
  EXPECT_EQ(codeOf(sdk_->auth().createUser("bob@example.com", "short")), "weak-password");
  EXPECT_EQ(codeOf(sdk_->auth().createUser("bob", "secret1")), "invalid-email");
  backend_->setReachable(false);
  // With the backend out of reach, sign-in fails and no user is set.
  EXPECT_EQ(codeOf(sdk_->auth().signIn("ada@example.com", "secret1")), "network-request-failed");
  EXPECT_EQ(sdk_->auth().currentUser(), std::nullopt);
}

TEST_F(AuthTest, DocumentOperationsStayInsideTheSignedInUsersTree) {
  auto& db = sdk_->database();
  EXPECT_EQ(codeOf(db.set("users/nobody/notes/n", Map{{"v", 1}})), "permission-denied");
  // Listening while signed out ends with an error.
  auto unsignedListen = follow(Query{"users/nobody/notes", {}, std::nullopt});
  runUntil([&] { return unsignedListen->error != nullptr; });
  signUp();
  const std::string mine = "users/" + uid_;
  struct Case {
    const char* what;
    Write write;
    const char* code;
  };
  // Only writes below users/<uid> are allowed, not the user document itself. Malformed paths, a
  // list directly inside a list and data over one mebibyte fail with invalid-argument.
  const std::vector<Case> cases = {
      {"own note", Write{Write::Kind::set, mine + "/notes/n", Map{{"v", 1}}}, "ok"},
      {"other user", Write{Write::Kind::set, "users/someone/notes/n", Map{{"v", 1}}},
       "permission-denied"},
      {"own user document", Write{Write::Kind::set, mine, Map{{"v", 1}}}, "permission-denied"},
      {"outside users", Write{Write::Kind::remove, "notes/n", {}}, "permission-denied"},
      {"dot-dot segment", Write{Write::Kind::set, mine + "/notes/..", Map{{"v", 1}}},
       "invalid-argument"},
      {"empty segment", Write{Write::Kind::set, mine + "//n", Map{{"v", 1}}}, "invalid-argument"},
      {"collection path", Write{Write::Kind::set, mine + "/notes", Map{{"v", 1}}},
       "invalid-argument"},
      {"list in list",
       Write{Write::Kind::set, mine + "/notes/n",
             Map{{"l", channels::List{Value(channels::List{})}}}},
       "invalid-argument"},
      {"over 1 MiB",
       Write{Write::Kind::set, mine + "/notes/n", Map{{"t", std::string(1048577, 'x')}}},
       "invalid-argument"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(codeOf(db.commit({c.write})), c.code) << c.what;
  }
  // One bad write refuses the whole batch before anything is stored.
  EXPECT_EQ(codeOf(db.commit({cases[0].write, cases[1].write})), "permission-denied");
  // Reads in another user's tree are refused as well.
  EXPECT_EQ(codeOf(db.get(Query{"users/someone/notes", {}, std::nullopt})), "permission-denied");
  // Only the own-note write from the first case reached the backend.
  EXPECT_EQ(backend_->commits().size(), 1u);
}

TEST_F(AuthTest, SigningOutEndsListenersAndKeepsPendingWritesForTheUser) {
  signUp();
  const std::string note = notes() + "/n";
  auto live = follow(Query{notes(), {}, std::nullopt});
  waitForSnapshots(*live, 1);
  // Offline, the write stays pending, but the listener's second snapshot already shows it.
  backend_->setReachable(false);
  auto write = sdk_->database().set(note, Map{{"v", 1}});
  waitForSnapshots(*live, 2);
  await(sdk_->auth().signOut());
  // Signing out ends the listener with a permission-denied error.
  runUntil([&] { return live->done; });
  ASSERT_TRUE(live->error);
  try {
    std::rethrow_exception(live->error);
  } catch (const CloudError& error) {
    EXPECT_EQ(error.code(), "permission-denied");
  }
  EXPECT_EQ(codeOf(sdk_->database().set(note, Map{{"v", 2}})), "permission-denied");
  backend_->setReachable(true);
  // The pending write belongs to ada, so signing in as bob does not send it.
  signUp("bob@example.com");
  EXPECT_TRUE(backend_->commits().empty());  // not sent as Bob
  await(sdk_->auth().signOut());
  signUp("ada@example.com");
  // Once ada signs in again, the pending write is sent and acknowledged.
  await(write);
  EXPECT_EQ(backend_->commits().size(), 1u);
}

}  // namespace
}  // namespace jw::cloud::sdk::testing
