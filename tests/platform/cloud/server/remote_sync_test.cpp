/*
 * Tests two SDK instances signed in as one user that sync through the shared service. The fixture
 * builds both, and follow() keeps each one's latest live snapshot of the user's notes. Tests write
 * through one instance and spin the run loop until the other's snapshot shows the change. The
 * crash tests drive a bare RemoteBackend from the test thread instead: they kill or pause the
 * service process between calls, then check the database rows directly.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <thread>

#include "platform/async/run_loop.h"
#include "platform/cloud/backend/document_codec.h"
#include "platform/cloud/sdk/sdk.h"
#include "platform/cloud/server/pg.h"
#include "tests/platform/cloud/server/service_fixture.h"

namespace jw::cloud::testing {
namespace {

using backend::Write;
using channels::Map;
using channels::Value;

// Two installations of one user: each its own SDK, cache and connection to the service.
class TwoMachinesTest : public ::testing::Test {
 protected:
  // Construction order matters: tables are emptied first, then each SDK gets its own cache folder
  // and connection. The account is created on the first instance and signed into on the second,
  // and uid_ feeds notes().
  TwoMachinesTest() {
    CloudService::shared().reset();
    first_ =
        std::make_unique<sdk::Sdk>(CloudService::shared().connectedClient(), firstCache_.path());
    second_ =
        std::make_unique<sdk::Sdk>(CloudService::shared().connectedClient(), secondCache_.path());
    uid_ = await(first_->auth().createUser("ada@example.com", "correct horse")).uid;
    await(second_->auth().signIn("ada@example.com", "correct horse"));
  }
  // Both SDKs are destroyed before the loop is drained, so work they queue while shutting down
  // runs here, while loop_ and the cache folders still exist.
  ~TwoMachinesTest() override {
    first_.reset();
    second_.reset();
    loop_.runUntilIdle();
  }

  // Spins the loop for up to 20 s until the future completes, recording a test failure on timeout,
  // then returns its value.
  template <typename T>
  T await(async::Future<T> future) {
    future.onComplete([](const auto&) {});
    EXPECT_TRUE(loop_.runUntil([&] { return future.isDone(); }, std::chrono::seconds(20)));
    return future.value();
  }
  bool runUntil(const std::function<bool()>& done) {
    return loop_.runUntil(done, std::chrono::seconds(20));
  }

  // The latest snapshot of a live query of the notes, as a map of id → field "v".
  struct Follower {
    std::map<std::string, Value> latest;
    async::StreamSubscription subscription;
    // Cancelling in the destructor body stops the listener before latest is destroyed with the
    // members.
    ~Follower() { subscription.cancel(); }
  };
  // The listener captures a raw pointer because the unique_ptr is moved out to the caller, while
  // the Follower object itself stays at one address. Each snapshot replaces latest entirely, and a
  // note without "v" maps to a null Value.
  std::unique_ptr<Follower> follow(sdk::Sdk& sdk) {
    auto follower = std::make_unique<Follower>();
    Follower* raw = follower.get();
    follower->subscription = sdk.database()
                                 .listen(Query{notes(), {}, std::nullopt})
                                 .listen([raw](sdk::QuerySnapshot snapshot) {
                                   raw->latest.clear();
                                   for (const auto& doc : snapshot.docs) {
                                     const Value* v = doc.data().find("v");
                                     raw->latest[doc.id()] = v != nullptr ? *v : Value();
                                   }
                                 });
    return follower;
  }
  // Returns the string "absent" for a missing note, so it is not confused with a note whose "v" is
  // null.
  static Value valueOf(const Follower& follower, const std::string& id) {
    const auto found = follower.latest.find(id);
    return found != follower.latest.end() ? found->second : Value("absent");
  }
  std::string notes() const { return "users/" + uid_ + "/notes"; }
  using Query = backend::Query;

  async::RunLoop loop_;
  TempFolder firstCache_;
  TempFolder secondCache_;
  std::unique_ptr<sdk::Sdk> first_;
  std::unique_ptr<sdk::Sdk> second_;
  std::string uid_;
};

TEST_F(TwoMachinesTest, EachSeesTheOthersWritesLive) {
  auto onFirst = follow(*first_);
  auto onSecond = follow(*second_);
  await(first_->database().set(notes() + "/a", Map{{"v", "from first"}}));
  ASSERT_TRUE(runUntil([&] { return onSecond->latest.contains("a"); }));
  EXPECT_EQ(valueOf(*onSecond, "a"), Value("from first"));
  await(second_->database().update(notes() + "/a", Map{{"v", "from second"}}));
  // Removes a note neither side has ever had; the check that follows shows the earlier update
  // still reaches the other side.
  await(second_->database().remove(notes() + "/gone"));
  ASSERT_TRUE(runUntil([&] { return valueOf(*onFirst, "a") == Value("from second"); }));
  await(second_->database().remove(notes() + "/a"));
  // Holds once the removal of "a" has reached the first side's snapshot, since "a" was the only
  // note.
  EXPECT_TRUE(runUntil([&] { return onFirst->latest.empty(); }));
}

TEST_F(TwoMachinesTest, OfflineEditsOnBothSidesConvergeOnTheLastWrite) {
  auto onFirst = follow(*first_);
  auto onSecond = follow(*second_);
  await(first_->database().set(notes() + "/shared", Map{{"v", 0}}));
  ASSERT_TRUE(runUntil([&] { return onSecond->latest.contains("shared"); }));

  // SIGTERM stops the service, and the four writes below are queued locally; their futures are
  // awaited only after the service is back.
  auto& service = CloudService::shared().process();
  service.terminate();
  auto firstEdit = first_->database().set(notes() + "/shared", Map{{"v", "first"}});
  auto firstOwn = first_->database().set(notes() + "/only-first", Map{{"v", 1}});
  auto secondEdit = second_->database().set(notes() + "/shared", Map{{"v", "second"}});
  auto secondOwn = second_->database().set(notes() + "/only-second", Map{{"v", 2}});
  // Each sees its own edits while the service is away.
  EXPECT_TRUE(runUntil([&] {
    return valueOf(*onFirst, "shared") == Value("first") &&
           valueOf(*onSecond, "shared") == Value("second") && onFirst->latest.size() == 2;
  }));
  // start() reuses the port read at the first start, so the clients reconnect to the same
  // endpoint.
  service.start();
  await(firstEdit);
  await(firstOwn);
  await(secondEdit);
  await(secondOwn);

  // Which edit wins depends on the order in which the two clients' writes reach the service, so
  // the test reads the stored winner instead of fixing one.
  auto stored = CloudService::shared().sql().exec("SELECT data FROM documents WHERE path = $1",
                                                  server::PgParams().text(notes() + "/shared"));
  ASSERT_EQ(stored.rows(), 1);
  const Value winner = *backend::decodeDocument(stored.bytes(0, 0)).find("v");
  // Both sides converge on three notes: "shared", "only-first" and "only-second", with "shared"
  // holding the stored winner.
  ASSERT_TRUE(runUntil([&] {
    return onFirst->latest == onSecond->latest && onFirst->latest.size() == 3 &&
           valueOf(*onFirst, "shared") == winner;
  })) << "first sees "
      << onFirst->latest.size() << " notes, second " << onSecond->latest.size();
}

TEST(ServiceCrashTest, KillingTheServiceLosesNoAcknowledgedWriteAndAppliesNoneTwice) {
  CloudService::shared().reset();
  auto client = CloudService::shared().connectedClient();
  // Blocks the test thread until the callback fills the promise; no run loop is involved here.
  std::promise<backend::Outcome<backend::Session>> created;
  client->createUser("ada@example.com", "correct horse",
                     [&](auto outcome) { created.set_value(std::move(outcome)); });
  const auto session = created.get_future().get();
  ASSERT_TRUE(session.ok());
  const std::string uid = session.value().account.uid;
  const std::string token = session.value().token;

  // Up to eight commits in flight at a time; one refused as unavailable (never sent) is sent
  // again by the test, as the SDK would.
  constexpr int kWrites = 300;
  // The mutex guards acknowledged, inFlight and unsent, which both the callbacks and the loop
  // below read and change.
  std::mutex mutex;
  std::condition_variable changed;
  int acknowledged = 0;
  int inFlight = 0;
  std::vector<int> unsent;
  // i is captured by value so each callback knows its own write. A failure moves the index to
  // unsent for the loop to send again, and "unavailable" is the only error expected.
  std::function<void(int)> send = [&](int i) {
    client->commit(
        token,
        backend::share({Write{Write::Kind::set, "users/" + uid + "/notes/w" + std::to_string(i),
                              Map{{"i", i}}}}),
        [&, i](backend::Outcome<backend::CommitResult> outcome) {
          std::lock_guard lock(mutex);
          --inFlight;
          if (outcome.ok()) {
            ++acknowledged;
          } else {
            EXPECT_EQ(outcome.error().code(), "unavailable");
            unsent.push_back(i);
          }
          changed.notify_all();
        });
  };
  int next = 0;
  bool killed = false;
  std::unique_lock lock(mutex);
  // Each pass waits until every write is acknowledged, or until there is room under the limit of 8
  // and something left to send.
  while (acknowledged < kWrites) {
    changed.wait(lock, [&] {
      return acknowledged >= kWrites || (inFlight < 8 && (!unsent.empty() || next < kWrites));
    });
    // Kills the service once, at 100 of the 300 acknowledgements, then restarts it on the same
    // port while other commits are still outstanding.
    if (!killed && acknowledged >= kWrites / 3) {
      killed = true;
      CloudService::shared().process().kill();  // mid-stream: commits are in flight
      CloudService::shared().process().start();
    }
    // Fills up to 8 outstanding commits, taking resends from the back of unsent before new
    // indices. Each index w0…w299 names its own document.
    while (inFlight < 8 && (!unsent.empty() || next < kWrites)) {
      int i = next;
      if (!unsent.empty()) {
        i = unsent.back();
        unsent.pop_back();
      } else {
        ++next;
      }
      ++inFlight;
      // The lock is released around send so that a callback needing the mutex is not held up by
      // this loop.
      lock.unlock();
      send(i);
      lock.lock();
    }
  }
  lock.unlock();
  auto& sql = CloudService::shared().sql();
  sql.ensureOpen();
  // One row per distinct path: a write applied twice would not add a row, hence the sequence check
  // that follows.
  EXPECT_EQ(sql.exec("SELECT count(*)::bigint FROM documents").integer(0, 0), kWrites);
  // Every applied commit took the next number of the account: none was applied twice.
  EXPECT_EQ(sql.exec("SELECT change_seq FROM accounts").integer(0, 0), kWrites);
}

// A service that stops answering without closing its connections is noticed by the heartbeat,
// and reached again once it answers.
TEST(ServiceCrashTest, AServiceThatHangsIsLeftAndReachedAgainWhenItAnswers) {
  auto options = CloudService::shared().clientOptions();
  // A short heartbeat lets the client notice a silent service within the 5 s allowed below.
  options.heartbeat = std::chrono::milliseconds(100);
  remote::RemoteBackend client(options);
  ASSERT_TRUE(eventually([&] { return client.reachable(); }, std::chrono::seconds(10)));
  // 300 ms is three heartbeat periods with no other traffic; the client must still count the
  // service as reachable.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // idle, yet answering
  EXPECT_TRUE(client.reachable());
  auto& service = CloudService::shared().process();
  service.pause();
  const bool left = eventually([&] { return !client.reachable(); }, std::chrono::seconds(5));
  // Resumes before asserting, so a failed assertion does not leave the shared service stopped for
  // the tests that follow.
  service.resume();
  ASSERT_TRUE(left);
  EXPECT_TRUE(eventually([&] { return client.reachable(); }, std::chrono::seconds(10)));
}

}  // namespace
}  // namespace jw::cloud::testing
