#include "platform/cloud/backend/embedded_backend.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <future>
#include <map>
#include <set>

#include "platform/cloud/backend/password_hasher.h"
#include "platform/cloud/backend/sign_in_limiter.h"
#include "tests/platform/cloud/backend/temp_folder.h"

namespace jw::cloud::backend {
namespace {

using channels::Map;
using channels::ServerTimestamp;
using channels::Value;

template <typename T, typename Call>
Outcome<T> wait(Call call) {
  std::promise<Outcome<T>> promise;
  auto result = promise.get_future();
  call([&promise](Outcome<T> outcome) { promise.set_value(std::move(outcome)); });
  return result.get();
}

std::string codeOf(const Outcome<Session>& outcome) {
  return outcome.ok() ? "ok" : outcome.error().code();
}

class EmbeddedBackendTest : public ::testing::Test {
 protected:
  EmbeddedBackendTest() { open(); }

  void open() {
    backend_.reset();
    backend_ = std::make_unique<EmbeddedBackend>(
        EmbeddedBackendOptions{folder_.path(), 10, [this] { return now_; }});
  }

  Outcome<Session> create(const std::string& email, const std::string& password) {
    return wait<Session>([&](auto reply) { backend_->createUser(email, password, reply); });
  }
  Outcome<Session> signIn(const std::string& email, const std::string& password) {
    return wait<Session>([&](auto reply) { backend_->signIn(email, password, reply); });
  }
  Outcome<CommitResult> commit(const std::string& token, std::vector<Write> writes) {
    return wait<CommitResult>([&](auto reply) { backend_->commit(token, writes, reply); });
  }
  std::vector<Document> query(const std::string& token, const Query& q) {
    auto outcome =
        wait<std::vector<Document>>([&](auto reply) { backend_->runQuery(token, q, reply); });
    EXPECT_TRUE(outcome.ok()) << (outcome.ok() ? "" : outcome.error().what());
    return outcome.ok() ? outcome.value() : std::vector<Document>{};
  }
  Session user(const std::string& email = "ada@example.com") {
    auto outcome = create(email, "secret1");
    EXPECT_TRUE(outcome.ok());
    return outcome.value();
  }

  testing::TempFolder folder_;
  std::chrono::system_clock::time_point now_{std::chrono::hours(24 * 365 * 56)};
  std::unique_ptr<EmbeddedBackend> backend_;
};

TEST_F(EmbeddedBackendTest, AccountCreationAndSignInCodes) {
  EXPECT_EQ(codeOf(create("ada@example.com", "secret1")), "ok");
  struct Case {
    const char* what;
    bool creating;
    const char* email;
    const char* password;
    const char* code;
  };
  const std::vector<Case> cases = {
      {"no @", true, "ada.example.com", "secret1", "invalid-email"},
      {"no domain dot", true, "ada@example", "secret1", "invalid-email"},
      {"space inside", true, "a da@example.com", "secret1", "invalid-email"},
      {"five characters", true, "bob@example.com", "12345", "weak-password"},
      {"six characters", true, "bob@example.com", "123456", "ok"},
      {"taken, other case", true, " ADA@Example.com ", "secret2", "email-already-in-use"},
      {"right password, other case", false, "Ada@Example.COM", "secret1", "ok"},
      {"wrong password", false, "ada@example.com", "secret2", "invalid-credential"},
      {"unknown e-mail", false, "eve@example.com", "secret1", "invalid-credential"},
      {"bad e-mail", false, "eve", "secret1", "invalid-email"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(codeOf(c.creating ? create(c.email, c.password) : signIn(c.email, c.password)),
              c.code)
        << c.what;
  }
}

TEST_F(EmbeddedBackendTest, DisabledAccountsCannotSignIn) {
  user();
  backend_->setUserDisabled("ada@example.com", true);
  EXPECT_EQ(codeOf(signIn("ada@example.com", "secret1")), "user-disabled");
  EXPECT_EQ(codeOf(signIn("ada@example.com", "wrong!")), "invalid-credential");
  backend_->setUserDisabled("ada@example.com", false);
  EXPECT_EQ(codeOf(signIn("ada@example.com", "secret1")), "ok");
}

// Failures in a row make the e-mail wait longer and longer; a refused attempt changes nothing,
// and once the wait is over the right password signs in and clears the count. The counts
// survive a restart.
TEST_F(EmbeddedBackendTest, FailedSignInsMakeTheEmailWaitLongerEachTime) {
  user();
  using std::chrono::milliseconds;
  struct Step {
    milliseconds later;  // since the step before
    const char* password;
    const char* code;
  };
  const std::vector<Step> steps = {
      {milliseconds(0), "wrong!", "invalid-credential"},
      {milliseconds(0), "wrong!", "invalid-credential"},
      {milliseconds(0), "wrong!", "invalid-credential"},  // the third: wait 1 s
      {milliseconds(999), "secret1", "too-many-requests"},
      {milliseconds(1), "wrong!", "invalid-credential"},  // wait 2 s
      {milliseconds(1999), "wrong!", "too-many-requests"},
      {milliseconds(1), "wrong!", "invalid-credential"},  // wait 4 s
      {milliseconds(3999), "secret1", "too-many-requests"},
      {milliseconds(1), "secret1", "ok"},  // clears the count
      {milliseconds(0), "wrong!", "invalid-credential"},
      {milliseconds(0), "secret1", "ok"},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    now_ += steps[i].later;
    EXPECT_EQ(codeOf(signIn("ada@example.com", steps[i].password)), steps[i].code) << i;
  }
  for (int i = 0; i < 3; ++i) {
    signIn("eve@example.com", "whatever");  // unknown e-mails are counted alike
  }
  EXPECT_EQ(codeOf(signIn("ada@example.com", "secret1")), "ok");  // per e-mail
  open();
  EXPECT_EQ(codeOf(signIn("eve@example.com", "whatever")), "too-many-requests");
  now_ += std::chrono::seconds(1);
  EXPECT_EQ(codeOf(signIn("eve@example.com", "whatever")), "invalid-credential");
}

// A spray of guesses over many e-mails, each below its own limit, pauses every sign-in.
TEST_F(EmbeddedBackendTest, TooManyFailuresAcrossEmailsPauseAllSignIns) {
  user();
  for (int i = 0; i < SignInLimiter::kMaxFailuresPerMinute; ++i) {
    now_ += std::chrono::milliseconds(100);
    ASSERT_EQ(codeOf(signIn("guess" + std::to_string(i) + "@example.com", "secret1")),
              "invalid-credential");
  }
  EXPECT_EQ(codeOf(signIn("ada@example.com", "secret1")), "too-many-requests");
  open();
  EXPECT_EQ(codeOf(signIn("ada@example.com", "secret1")), "too-many-requests");
  now_ += std::chrono::milliseconds(50100);  // the first guess is a minute old
  EXPECT_EQ(codeOf(signIn("ada@example.com", "secret1")), "ok");
}

// Every refused password costs one hash, so that timing does not tell which e-mails have an
// account.
TEST_F(EmbeddedBackendTest, RefusalsCostTheSameForKnownAndUnknownEmails) {
  user();
  signIn("warm-up@example.com", "whatever");  // the start-up work is done by now
  const auto hashesFor = [&](const std::string& email) {
    const auto before = derivationCount();
    EXPECT_EQ(codeOf(signIn(email, "wrong!")), "invalid-credential");
    return derivationCount() - before;
  };
  EXPECT_EQ(hashesFor("ada@example.com"), 1u);
  EXPECT_EQ(hashesFor("nobody@example.com"), 1u);
}

TEST_F(EmbeddedBackendTest, AccountsSurviveReopeningWithoutClearPasswords) {
  const Session ada = user();
  open();
  const auto again = signIn("ada@example.com", "secret1");
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(again.value().account.uid, ada.account.uid);
  EXPECT_NE(again.value().token, ada.token);
  backend_.reset();
  std::ifstream file(folder_.path() / "backend.sqlite3", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes.find("secret1"), std::string::npos);
}

TEST_F(EmbeddedBackendTest, CommitFillsInServerTimeAndRunsQueriesInOrder) {
  const Session ada = user();
  const std::string notes = "users/" + ada.account.uid + "/notes";
  auto result = commit(
      ada.token, {Write{Write::Kind::set, notes + "/b", Map{{"t", "b"}, {"at", ServerTimestamp{}}}},
                  Write{Write::Kind::set, notes + "/a", Map{{"t", "a"}, {"at", ServerTimestamp{}}}},
                  Write{Write::Kind::set, notes + "/c", Map{{"t", "c"}}}});
  ASSERT_TRUE(result.ok());
  ASSERT_EQ(result.value().documents.size(), 3u);
  EXPECT_EQ(result.value().documents[0].data->find("at")->asTimestamp(), result.value().commitTime);
  const auto docs = query(ada.token, Query{notes, {}, Query::Order{"at", false}});
  ASSERT_EQ(docs.size(), 2u);  // "c" has no "at"
  EXPECT_EQ(docs[0].path, notes + "/a");
  EXPECT_EQ(docs[1].path, notes + "/b");
  auto later = commit(ada.token, {Write{Write::Kind::update, notes + "/c", Map{{"t", "c2"}}}});
  ASSERT_TRUE(later.ok());
  EXPECT_GT(later.value().commitTime, result.value().commitTime);
}

TEST_F(EmbeddedBackendTest, AFailingBatchLeavesNothingBehind) {
  const Session ada = user();
  const std::string notes = "users/" + ada.account.uid + "/notes";
  ASSERT_TRUE(commit(ada.token, {Write{Write::Kind::set, notes + "/keep", Map{{"v", 1}}}}).ok());
  const auto failed =
      commit(ada.token, {Write{Write::Kind::set, notes + "/new", Map{{"v", 1}}},
                         Write{Write::Kind::update, notes + "/keep", Map{{"v", 2}}},
                         Write{Write::Kind::update, notes + "/missing", Map{{"v", 1}}}});
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error().code(), "not-found");
  const auto docs = query(ada.token, Query{notes, {}, std::nullopt});
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(docs[0].data, (Map{{"v", 1}}));
  EXPECT_EQ(backend_->commits().size(), 1u);
  // Each update is small enough, but together they would grow the document past 1 MiB.
  const std::string half(600 * 1024, 'x');
  ASSERT_TRUE(
      commit(ada.token, {Write{Write::Kind::update, notes + "/keep", Map{{"a", half}}}}).ok());
  const auto grown =
      commit(ada.token, {Write{Write::Kind::update, notes + "/keep", Map{{"b", half}}}});
  ASSERT_FALSE(grown.ok());
  EXPECT_EQ(grown.error().code(), "invalid-argument");
}

TEST_F(EmbeddedBackendTest, RefusesOtherUsersPathsAndUnknownSessions) {
  const Session ada = user();
  const Session bob = user("bob@example.com");
  const std::string adaNote = "users/" + ada.account.uid + "/notes/n";
  struct Case {
    const char* what;
    std::string token;
    std::string path;
    const char* code;
  };
  const std::vector<Case> cases = {
      {"other user's tree", bob.token, adaNote, "permission-denied"},
      {"root collection", ada.token, "notes/n", "permission-denied"},
      {"the user document itself", ada.token, "users/" + ada.account.uid, "permission-denied"},
      {"no session", "", adaNote, "permission-denied"},
      {"forged session", "not-a-token", adaNote, "permission-denied"},
      {"bad path", ada.token, "users/" + ada.account.uid + "/notes/../n", "invalid-argument"},
  };
  for (const auto& c : cases) {
    const auto outcome = commit(c.token, {Write{Write::Kind::set, c.path, Map{{"v", 1}}}});
    ASSERT_FALSE(outcome.ok()) << c.what;
    EXPECT_EQ(outcome.error().code(), c.code) << c.what;
  }
  const auto read = wait<std::vector<Document>>([&](auto reply) {
    backend_->runQuery(bob.token, Query{"users/" + ada.account.uid + "/notes", {}, {}}, reply);
  });
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error().code(), "permission-denied");
  backend_->signOut(ada.token);
  const auto afterSignOut = commit(ada.token, {Write{Write::Kind::set, adaNote, Map{{"v", 1}}}});
  ASSERT_FALSE(afterSignOut.ok());
  EXPECT_EQ(afterSignOut.error().code(), "permission-denied");
}

TEST_F(EmbeddedBackendTest, TestControlsPlayOfflineRefuseAndLog) {
  const Session ada = user();
  const std::string note = "users/" + ada.account.uid + "/notes/n";
  std::atomic<int> changes{0};
  std::promise<void> backOnline;
  backend_->watchReachability([&](bool reachable) {
    if (reachable) {
      backOnline.set_value();
    }
  });
  // Another session of the same account hears of the commits; the committing one does not.
  const auto otherSession = signIn("ada@example.com", "secret1");
  ASSERT_TRUE(otherSession.ok());
  backend_->watch(otherSession.value().token, "users/" + ada.account.uid + "/notes",
                  [&](auto) { ++changes; });
  backend_->watch(ada.token, "users/" + ada.account.uid + "/notes", [&](auto) { changes += 100; });

  backend_->setReachable(false);
  EXPECT_FALSE(backend_->reachable());
  EXPECT_EQ(codeOf(signIn("ada@example.com", "secret1")), "unavailable");
  const auto offline = commit(ada.token, {Write{Write::Kind::set, note, Map{{"v", 1}}}});
  ASSERT_FALSE(offline.ok());
  EXPECT_EQ(offline.error().code(), "unavailable");
  backend_->setReachable(true);
  backOnline.get_future().get();

  backend_->refuseCommits("permission-denied");
  const auto refused = commit(ada.token, {Write{Write::Kind::set, note, Map{{"v", 1}}}});
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().code(), "permission-denied");
  backend_->acceptCommits();
  ASSERT_TRUE(commit(ada.token, {Write{Write::Kind::set, note, Map{{"b", 1}, {"a", 2}}},
                                 Write{Write::Kind::remove, note, {}}})
                  .ok());
  const std::vector<CommitRecord> expected = {{CommittedWrite{note, Write::Kind::set, {"b", "a"}},
                                               CommittedWrite{note, Write::Kind::remove, {}}}};
  EXPECT_EQ(backend_->commits(), expected);
  EXPECT_EQ(changes.load(), 1);  // one accepted commit, reported once
}

// Each corrupt file is moved aside under a name of its own, never over an earlier copy; only the
// newest three copies are kept.
TEST_F(EmbeddedBackendTest, CorruptFilesAreMovedAsideUnderNewNamesAndOnlyTheNewestKept) {
  const auto file = folder_.path() / "backend.sqlite3";
  const auto copies = [&] {
    std::map<std::string, std::string> found;  // name -> content
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("backend.sqlite3.") && name.ends_with(".corrupt")) {
        std::ifstream in(entry.path(), std::ios::binary);
        found[name] = std::string(std::istreambuf_iterator<char>(in), {});
      }
    }
    return found;
  };
  std::vector<std::string> contents;
  for (int round = 0; round < 4; ++round) {
    backend_.reset();
    for (const char* companion : {"-wal", "-shm"}) {
      std::filesystem::remove(folder_.path() / (std::string("backend.sqlite3") + companion));
    }
    contents.push_back(std::string(8192, static_cast<char>('a' + round)));
    std::ofstream(file, std::ios::binary | std::ios::trunc) << contents.back();
    open();
    EXPECT_EQ(codeOf(create("user" + std::to_string(round) + "@example.com", "secret1")), "ok");
    EXPECT_EQ(copies().size(), std::min(round + 1, 3)) << round;
  }
  std::set<std::string> kept;
  for (const auto& [name, content] : copies()) {
    kept.insert(content);
  }
  EXPECT_EQ(kept, (std::set<std::string>{contents[1], contents[2], contents[3]}));
}

#ifndef _WIN32
TEST(EmbeddedBackendFolderTest, DefaultsToTheUsersLocalDataFolder) {
  const char* savedXdg = std::getenv("XDG_DATA_HOME");
  const std::string xdg = savedXdg != nullptr ? savedXdg : "";
  setenv("XDG_DATA_HOME", "/data/home", 1);
  EXPECT_EQ(EmbeddedBackend::defaultFolder(), std::filesystem::path("/data/home/Jotwell"));
  setenv("XDG_DATA_HOME", "relative/ignored", 1);  // only an absolute path counts
  if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
    EXPECT_EQ(EmbeddedBackend::defaultFolder(),
              std::filesystem::path(home) / ".local" / "share" / "Jotwell");
  }
  if (savedXdg != nullptr) {
    setenv("XDG_DATA_HOME", xdg.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
}
#endif

}  // namespace
}  // namespace jw::cloud::backend
