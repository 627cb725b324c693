/*
 * Tests the embedded backend's sign-in throttling, its equal-cost refusals, account storage, test
 * controls, handling of corrupt database files and default data folder. The fixture owns a
 * temporary folder and a fake clock. open() drops the current backend and builds a new one over
 * the same folder, so a test can check what survives a restart. Each callback-style backend call
 * becomes a blocking one through wait, which waits on a promise that the reply callback fills.
 */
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

// Turns a call that replies through a callback into a blocking one: the reply fills a promise, and
// result.get() blocks until it does. The promise is captured by reference, so the reply must come
// before wait returns. A reply that never comes blocks forever, and a second reply makes set_value
// throw.
template <typename T, typename Call>
Outcome<T> wait(Call call) {
  std::promise<Outcome<T>> promise;
  auto result = promise.get_future();
  call([&promise](Outcome<T> outcome) { promise.set_value(std::move(outcome)); });
  return result.get();
}

std::string codeOf(const Outcome<Session>& outcome) {
  // Reduces a sign-up or sign-in outcome to one string, so tables of expected results can compare
  // success and error codes alike.
  return outcome.ok() ? "ok" : outcome.error().code();
}

class EmbeddedBackendTest : public ::testing::Test {
 protected:
  EmbeddedBackendTest() { open(); }

  void open() {
    // The old backend is destroyed before the new one is built, so the two are never open on the
    // same folder at once.
    backend_.reset();
    // The clock lambda reads now_ through this, so a test moves time by changing now_ and never
    // really waits.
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
    return wait<CommitResult>(
        [&](auto reply) { backend_->commit(token, share(std::move(writes)), reply); });
  }
  // Signs up with "secret1", the password that the throttling tests treat as the right one. EXPECT
  // rather than ASSERT lets a failed sign-up be reported while value() is still reached.
  Session user(const std::string& email = "ada@example.com") {
    auto outcome = create(email, "secret1");
    EXPECT_TRUE(outcome.ok());
    return outcome.value();
  }

  testing::TempFolder folder_;
  // The fake clock starts 24 * 365 * 56 hours after the system clock's epoch, which is 56 years of
  // 365 days. The tests only ever move it forward from there.
  std::chrono::system_clock::time_point now_{std::chrono::hours(24 * 365 * 56)};
  // Declared after folder_, so it is destroyed first, and the backend closes before the temporary
  // folder is removed.
  std::unique_ptr<EmbeddedBackend> backend_;
};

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
  // Trace: three quick failures start a 1 s wait. At 999 ms even the right password is refused. At
  // 1000 ms a wrong password is checked and becomes the fourth failure, which sets a 2 s wait. The
  // refusal at 1999 ms does not extend that wait, because 1 ms later the next wrong password is
  // checked again and gets 4 s.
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
  // Three failures for an e-mail with no account reach the same 1 s wait that a real account gets.
  for (int i = 0; i < 3; ++i) {
    signIn("eve@example.com", "whatever");  // unknown e-mails are counted alike
  }
  EXPECT_EQ(codeOf(signIn("ada@example.com", "secret1")), "ok");  // per e-mail
  // Reopening shows the per-e-mail count was stored. The 1 s wait is still running by the fake
  // clock, not restarted from the reopening.
  open();
  EXPECT_EQ(codeOf(signIn("eve@example.com", "whatever")), "too-many-requests");
  now_ += std::chrono::seconds(1);
  // Once the second has passed, the attempt reaches the password check and fails in the ordinary
  // way.
  EXPECT_EQ(codeOf(signIn("eve@example.com", "whatever")), "invalid-credential");
}

// A spray of guesses over many e-mails, each below its own limit, pauses every sign-in.
TEST_F(EmbeddedBackendTest, TooManyFailuresAcrossEmailsPauseAllSignIns) {
  user();
  // Each guess uses a new e-mail, so no single e-mail's count reaches its own wait. Only the total
  // across the backend grows, by one every 100 ms.
  for (int i = 0; i < SignInPolicy::kMaxFailuresPerWindow; ++i) {
    now_ += std::chrono::milliseconds(100);
    ASSERT_EQ(codeOf(signIn("guess" + std::to_string(i) + "@example.com", "secret1")),
              "invalid-credential");
  }
  EXPECT_EQ(codeOf(signIn("ada@example.com", "secret1")), "too-many-requests");
  // The pause across the whole backend also survives a restart.
  open();
  EXPECT_EQ(codeOf(signIn("ada@example.com", "secret1")), "too-many-requests");
  // With a limit of 100, the guesses fall at 100 ms to 10,000 ms. Adding 50,100 ms puts the clock
  // 60,000 ms after the first guess, so it drops out of the window and the total falls below the
  // limit.
  now_ += std::chrono::milliseconds(50100);  // the first guess is a minute old
  EXPECT_EQ(codeOf(signIn("ada@example.com", "secret1")), "ok");
}

// Every refused password costs one hash, so that timing does not tell which e-mails have an
// account.
TEST_F(EmbeddedBackendTest, RefusalsCostTheSameForKnownAndUnknownEmails) {
  user();
  open();  // the first sign-in after the opening costs no more than any other
  const auto hashesFor = [&](const std::string& email) {
    const auto before = derivationCount();
    EXPECT_EQ(codeOf(signIn(email, "wrong!")), "invalid-credential");
    return derivationCount() - before;
  };
  // Both a known and an unknown e-mail cost exactly one derivation, so counting hashes cannot tell
  // the two apart.
  EXPECT_EQ(hashesFor("ada@example.com"), 1u);
  EXPECT_EQ(hashesFor("nobody@example.com"), 1u);
}

TEST_F(EmbeddedBackendTest, AccountsSurviveReopeningWithoutClearPasswords) {
  const Session ada = user();
  open();
  const auto again = signIn("ada@example.com", "secret1");
  ASSERT_TRUE(again.ok());
  // The uid is kept across reopening, but each sign-in issues a new token.
  EXPECT_EQ(again.value().account.uid, ada.account.uid);
  EXPECT_NE(again.value().token, ada.token);
  // The backend is destroyed before the database file is read, so the file is searched only after
  // it is closed.
  backend_.reset();
  std::ifstream file(folder_.path() / "backend.sqlite3", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Searches the raw bytes of the stored file for the password text.
  EXPECT_EQ(bytes.find("secret1"), std::string::npos);
}

TEST_F(EmbeddedBackendTest, TestControlsPlayOfflineRefuseAndLog) {
  const Session ada = user();
  const std::string note = "users/" + ada.account.uid + "/notes/n";
  std::atomic<int> changes{0};
  std::promise<void> backOnline;
  // Only the report of becoming reachable again fulfils backOnline. The test waits on it before
  // going on with commits.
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
  // The committing session adds 100 per change and the other session adds 1, so the final count
  // shows who heard the commit and how often.
  backend_->watch(ada.token, "users/" + ada.account.uid + "/notes", [&](auto) { changes += 100; });

  // While the backend is unreachable, both sign-in and commit fail with "unavailable".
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
  // A single commit sets the fields b and a and then removes the same note.
  ASSERT_TRUE(commit(ada.token, {Write{Write::Kind::set, note, Map{{"b", 1}, {"a", 2}}},
                                 Write{Write::Kind::remove, note, {}}})
                  .ok());
  // The log keeps field names in the order they were written (b before a). A remove carries no
  // fields. Neither the offline commit nor the refused commit appears in it.
  const std::vector<CommitRecord> expected = {{CommittedWrite{note, Write::Kind::set, {"b", "a"}},
                                               CommittedWrite{note, Write::Kind::remove, {}}}};
  EXPECT_EQ(backend_->commits(), expected);
  // A value of 1 means only the other session heard the commit, and heard it once. Offline and
  // refused commits sent nothing to either watcher.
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
  // Each round closes the backend and deletes the -wal and -shm companion files, so only the main
  // file holds the 8192 bytes of garbage. It then reopens and checks that a sign-up still works on
  // a fresh store.
  for (int round = 0; round < 4; ++round) {
    backend_.reset();
    for (const char* companion : {"-wal", "-shm"}) {
      std::filesystem::remove(folder_.path() / (std::string("backend.sqlite3") + companion));
    }
    // Each round fills the file with a different letter, 'a' to 'd', so every corrupt copy can be
    // told apart by its content.
    contents.push_back(std::string(8192, static_cast<char>('a' + round)));
    std::ofstream(file, std::ios::binary | std::ios::trunc) << contents.back();
    open();
    EXPECT_EQ(codeOf(create("user" + std::to_string(round) + "@example.com", "secret1")), "ok");
    // The number of copies grows 1, 2, 3 and then stays at 3.
    EXPECT_EQ(copies().size(), std::min(round + 1, 3)) << round;
  }
  std::set<std::string> kept;
  for (const auto& [name, content] : copies()) {
    kept.insert(content);
  }
  // The content of round 0 ('a') is the one dropped. Finding the other three distinct contents
  // shows that no copy overwrote another.
  EXPECT_EQ(kept, (std::set<std::string>{contents[1], contents[2], contents[3]}));
}

#ifndef _WIN32
TEST(EmbeddedBackendFolderTest, DefaultsToTheUsersLocalDataFolder) {
  const char* savedXdg = std::getenv("XDG_DATA_HOME");
  // The value is copied because a later setenv may invalidate the pointer that getenv returned.
  const std::string xdg = savedXdg != nullptr ? savedXdg : "";
  setenv("XDG_DATA_HOME", "/data/home", 1);
  EXPECT_EQ(EmbeddedBackend::defaultFolder(), std::filesystem::path("/data/home/Jotwell"));
  // A relative XDG_DATA_HOME falls back to HOME/.local/share/Jotwell. This is checked only when
  // HOME is itself absolute.
  setenv("XDG_DATA_HOME", "relative/ignored", 1);  // only an absolute path counts
  if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
    EXPECT_EQ(EmbeddedBackend::defaultFolder(),
              std::filesystem::path(home) / ".local" / "share" / "Jotwell");
  }
  // Restores XDG_DATA_HOME, or removes it if it was unset, so later tests in the process see the
  // original environment.
  if (savedXdg != nullptr) {
    setenv("XDG_DATA_HOME", xdg.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
}
#endif

}  // namespace
}  // namespace jw::cloud::backend
