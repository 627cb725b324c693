/*
 * Tests ChangeListener against the shared PostgreSQL cluster. It must hear commits of the accounts
 * it follows, including those made before it followed and those made while it could not reach the
 * database. The fixture runs the listener as its own database role, whose LOGIN right it can take
 * away and whose connections it can terminate, so the test controls when the listener reaches the
 * database. Commits go through DocumentService, and their notices go out through a Notifier
 * connected as postgres, unless the test asks for a notice to be lost. The listener's callback
 * collects every heard commit number in heard_, and hear() waits for a given set of them.
 */
#include "platform/cloud/server/change_listener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <set>

#include "platform/cloud/server/account_service.h"
#include "platform/cloud/server/notifier.h"
#include "platform/cloud/server/pg.h"
#include "tests/platform/cloud/server/service_fixture.h"

namespace jw::cloud::testing {
namespace {

using backend::Write;
using channels::Map;
using server::ChangeListener;

// A change listener of the test's own on the shared cluster, as a database user whose sign-in
// the test can refuse, so that it can be kept from the database at will.
class ChangeListenerTest : public ::testing::Test {
 protected:
  static constexpr const char* kUser = "listener_under_test";

  ChangeListenerTest() : accounts_(rules()) {
    CloudService::shared().reset();
    // The role is created if missing, with a duplicate left from an earlier test ignored, and is
    // granted read access to the changes table.
    sql().execScript(std::string("DO $$ BEGIN CREATE ROLE ") + kUser +
                     "; EXCEPTION WHEN duplicate_object THEN NULL; END $$;"
                     "GRANT SELECT ON changes TO " +
                     kUser);
    allowSignIn(true);
    session_ = accounts_.create(sql(), "ada@example.com", "correct horse");
  }
  ~ChangeListenerTest() override {
    // The listener is destroyed first, then the role's LOGIN right is restored for the next test.
    listener_.reset();
    allowSignIn(true);
  }

  static server::AccountRules rules() {
    server::AccountRules rules;
    // Few key-derivation rounds keep account creation quick.
    rules.pbkdf2Iterations = 10;
    return rules;
  }
  static server::PgConnection& sql() { return CloudService::shared().sql(); }
  const std::string& uid() const { return session_.account.uid; }

  void startListener() {
    listener_ = std::make_unique<ChangeListener>(
        CloudService::shared().conninfo(kUser), documents_,
        [this](const std::string&, std::vector<server::LoggedChange> changes) {
          // heard_ is guarded by mutex_, because hear() waits on it from the test's thread.
          std::lock_guard lock(mutex_);
          for (const auto& change : changes) {
            heard_.insert(change.seq);
          }
          // This wakes hear() so it checks again whether everything asked for has been heard.
          changed_.notify_all();
        });
  }
  // The number of the commit; unless `announced`, its notice is lost as with a process that
  // ends between the commit and the notice.
  std::int64_t commit(const std::string& id, bool announced = true) {
    // Each commit writes one note under a batch name made from id, so distinct ids make distinct
    // batches.
    auto committed = documents_.commit(
        sql(), session_.token, "batch-" + id,
        {Write{Write::Kind::set, "users/" + uid() + "/notes/" + id, Map{{"v", id}}}});
    if (announced) {
      notifier_.announce(committed.notice);
    }
    return committed.seq;
  }
  void allowSignIn(bool allowed) {
    // NOLOGIN refuses only new connections; sessions already open stay, which is why
    // dropListenersConnection() is needed.
    sql().execScript(std::string("ALTER ROLE ") + kUser + (allowed ? " LOGIN" : " NOLOGIN"));
  }
  void dropListenersConnection() {
    // This terminates every session of the listener's role, forcing it to reconnect.
    sql().execScript(std::string("SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
                                 " WHERE usename = '") +
                     kUser + "'");
  }
  bool listening() {
    // Returns true when some session of the role last ran a LISTEN.
    return sql()
               .exec(
                   "SELECT count(*)::bigint FROM pg_stat_activity WHERE usename = $1"
                   " AND query LIKE 'LISTEN%'",
                   server::PgParams().text(kUser))
               .integer(0, 0) > 0;
  }
  // Waits (bounded) until every commit in `seqs` was heard; then what was heard.
  std::set<std::int64_t> hear(const std::set<std::int64_t>& seqs) {
    std::unique_lock lock(mutex_);
    // std::includes needs both ranges sorted, which a std::set is; after 15 seconds the wait gives
    // up and returns what was heard so far, so the caller's comparison fails.
    changed_.wait_for(lock, std::chrono::seconds(15), [&] {
      return std::includes(heard_.begin(), heard_.end(), seqs.begin(), seqs.end());
    });
    return heard_;
  }

  server::AccountService accounts_;
  server::DocumentService documents_;
  server::Notifier notifier_{CloudService::shared().conninfo("postgres")};
  backend::Session session_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::set<std::int64_t> heard_;
  std::unique_ptr<ChangeListener> listener_;
};

TEST_F(ChangeListenerTest, CommitsMadeWhileItCannotReachTheDatabaseAreHandedOnOnceItDoes) {
  // These are the two ways of being kept from the database: refused before the listener ever
  // connects, and cut off after it has listened once.
  const struct {
    const char* name;
    bool connectedFirst;
  } cases[] = {{"before it first connects", false}, {"while it reconnects", true}};
  for (const auto& away : cases) {
    SCOPED_TRACE(away.name);
    // Each case counts only its own commits.
    heard_.clear();
    // This is the newest commit before following; following from its number means it is not
    // expected to be heard.
    const std::int64_t latest = commit(std::string("before-") + away.name);
    if (!away.connectedFirst) {
      // In the first case, the listener starts while its role may not sign in.
      allowSignIn(false);
    }
    startListener();
    if (away.connectedFirst) {
      ASSERT_TRUE(eventually([&] { return listening(); }, std::chrono::seconds(10)));
    }
    listener_->follow(uid(), latest);
    if (away.connectedFirst) {
      // In the second case, LOGIN is taken away and the open connection dropped, so reconnecting
      // fails.
      allowSignIn(false);
      dropListenersConnection();
    }
    // Both commits are announced while the listener cannot hear, so it can only learn of them
    // after reaching the database again.
    const std::set<std::int64_t> made = {commit(std::string("a-") + away.name),
                                         commit(std::string("b-") + away.name)};
    allowSignIn(true);
    // Once sign-in is allowed again, exactly the two missed commits are heard, and latest is not.
    EXPECT_EQ(hear(made), made);
    // Each case ends its listener, so the next case starts a fresh one.
    listener_.reset();
  }
}

TEST_F(ChangeListenerTest, AFollowerHearsEveryCommitAfterItsNumberEvenOnesMadeBeforeItFollowed) {
  startListener();
  ASSERT_TRUE(eventually([&] { return listening(); }, std::chrono::seconds(10)));
  const std::int64_t first = commit("1");
  const std::int64_t second = commit("2");  // no one follows: its notice goes unheeded
  // Following from first hands on second, although second was made before the follow.
  listener_->follow(uid(), first);
  const std::int64_t third = commit("3");
  EXPECT_EQ(hear({second, third}), (std::set<std::int64_t>{second, third}));
  // A second follower of the account, from further back.
  listener_->follow(uid(), 0);
  // The follower from 0 hears first, and heard_ now holds all three commits.
  EXPECT_EQ(hear({first}), (std::set<std::int64_t>{first, second, third}));
  // Its notice is never sent, yet the commit must still be heard.
  const std::int64_t unannounced = commit("4", false);
  EXPECT_EQ(hear({unannounced}), (std::set<std::int64_t>{first, second, third, unannounced}));
}

}  // namespace
}  // namespace jw::cloud::testing
