/*
 * Pins down how Future, Completer, timeout and delay behave on a run loop with virtual time.
 * Coroutines run eagerly up to their first wait, and the tests expect resumes after a wait to come
 * from the loop rather than inline, even on an already finished future. The fixture routes
 * failures nobody awaited into uncaught, so tests can check when a failure counts as unhandled and
 * that it is reported once. The last test takes a result posted from another thread on a real-time
 * loop.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/async/run_loop.h"
#include "platform/async/timeout.h"

namespace jw::async {
namespace {

using namespace std::chrono_literals;

class FutureTest : public testing::Test {
 protected:
  FutureTest() {
    // Collects the text of each failure the loop reports as uncaught; a StateError comes out
    // prefixed with "Bad state: ".
    loop.setUncaughtErrorHandler(
        [this](std::exception_ptr e) { uncaught.push_back(errorText(e)); });
  }
  // With virtual time, advance moves the clock by exact amounts, so timeouts and delays can be
  // checked to the millisecond.
  RunLoop loop{RunLoop::ClockKind::virtualTime};
  std::vector<std::string> uncaught;
};

Future<int> answerLater(Completer<int> source) {
  // Adds 1 to the source's value once it arrives, and passes on the source's failure.
  co_return co_await source.future() + 1;
}

Future<void> failAfter(Completer<void> source) {
  co_await source.future();
  // Fails only after the source completes, so the failure happens on the loop rather than at the
  // call.
  throw std::runtime_error("boom");
}

TEST_F(FutureTest, CoroutineStartsEagerlyAndResumesFromTheLoop) {
  std::vector<std::string> order;
  Completer<int> source;
  auto body = [&](Completer<int> c) -> Future<int> {
    order.push_back("started");
    const int v = co_await c.future();
    order.push_back("resumed");
    co_return v * 2;
  };
  Future<int> result = body(source);
  EXPECT_EQ(order, std::vector<std::string>{"started"});
  source.complete(21);
  EXPECT_EQ(order.size(), 1u) << "completion must not resume the waiter inline";
  loop.runUntilIdle();
  EXPECT_EQ(order.back(), "resumed");
  ASSERT_TRUE(result.isDone());
  EXPECT_EQ(result.value(), 42);
}

TEST_F(FutureTest, ContinuationsRunInCompletionOrder) {
  std::vector<int> order;
  Completer<void> a, b;
  auto waitFor = [&](Completer<void> c, int tag) -> Future<void> {
    co_await c.future();
    order.push_back(tag);
  };
  Future<void> first = waitFor(a, 1);
  Future<void> second = waitFor(b, 2);
  Future<void> third = waitFor(a, 3);
  b.complete();
  a.complete();
  loop.runUntilIdle();
  // b finished first, so its waiter resumes first; the two waiters on a then resume in the order
  // they began waiting.
  EXPECT_EQ(order, (std::vector<int>{2, 1, 3}));
}

TEST_F(FutureTest, AwaitingACompletedFutureStillYieldsToTheLoop) {
  bool resumed = false;
  auto body = [&]() -> Future<void> {
    co_await readyFuture(5);
    resumed = true;
  };
  Future<void> f = body();
  EXPECT_FALSE(resumed);
  loop.runUntilIdle();
  EXPECT_TRUE(resumed);
}

TEST_F(FutureTest, ExceptionsCrossCoAwait) {
  Completer<void> source;
  auto catcher = [&]() -> Future<std::string> {
    try {
      co_await failAfter(source);
    } catch (const std::runtime_error& e) {
      co_return std::string("caught ") + e.what();
    }
    co_return "not caught";
  };
  Future<std::string> result = catcher();
  source.complete();
  loop.runUntilIdle();
  EXPECT_EQ(result.value(), "caught boom");
  EXPECT_TRUE(uncaught.empty());
}

TEST_F(FutureTest, ValueOfFailedFutureRethrowsAndOfRunningOneIsStateError) {
  Completer<int> source;
  Future<int> f = answerLater(source);
  // The source has not completed, so the value is not there yet and asking for it is a state
  // error.
  EXPECT_THROW(f.value(), StateError);
  source.completeError(std::make_exception_ptr(std::invalid_argument("bad")));
  loop.runUntilIdle();
  EXPECT_TRUE(f.hasError());
  EXPECT_THROW(f.value(), std::invalid_argument);
}

TEST_F(FutureTest, CompletingTwiceIsAStateError) {
  Completer<int> c;
  c.complete(1);
  EXPECT_THROW(c.complete(2), StateError);
  EXPECT_THROW(c.completeError(std::runtime_error("late")), StateError);
}

TEST_F(FutureTest, CopiesShareOneResultAndEachAwaiterGetsTheValue) {
  Completer<std::string> c;
  Future<std::string> f = c.future();
  std::vector<std::string> got;
  // Both readers await copies of f, which share one result, so each receives the string.
  auto reader = [&](Future<std::string> g) -> Future<void> { got.push_back(co_await g); };
  Future<void> r1 = reader(f);
  Future<void> r2 = reader(f);
  c.complete("shared");
  loop.runUntilIdle();
  EXPECT_EQ(got, (std::vector<std::string>{"shared", "shared"}));
  EXPECT_EQ(f.value(), "shared");
}

TEST_F(FutureTest, DiscardedFailingFutureIsReportedExactlyOnce) {
  Completer<void> source;
  { (void)failAfter(source); }
  source.complete();
  loop.runUntilIdle();
  EXPECT_EQ(uncaught, std::vector<std::string>{"boom"});
  loop.advance(1s);
  EXPECT_EQ(uncaught.size(), 1u);
}

TEST_F(FutureTest, FailureIsReportedWhenTheLastUnawaitedHandleGoes) {
  Completer<void> source;
  auto held = std::make_unique<Future<void>>(failAfter(source));
  source.complete();
  loop.runUntilIdle();
  EXPECT_TRUE(uncaught.empty()) << "a holder may still await it";
  // Dropping the last handle with the failure still unawaited is what reports it.
  held.reset();
  loop.runUntilIdle();
  EXPECT_EQ(uncaught, std::vector<std::string>{"boom"});
}

TEST_F(FutureTest, AwaitedFailureIsNotReported) {
  Completer<void> source;
  auto swallow = [&]() -> Future<void> {
    try {
      co_await failAfter(source);
    } catch (...) {
    }
  };
  { (void)swallow(); }
  source.complete();
  loop.runUntilIdle();
  EXPECT_TRUE(uncaught.empty());
}

TEST_F(FutureTest, AwaitedFailedFutureIsNotReported) {
  auto swallow = []() -> Future<void> {
    try {
      // A future created already failed counts as handled once it is awaited.
      co_await failedFuture<int>(std::make_exception_ptr(std::runtime_error("refused")));
    } catch (...) {
    }
  };
  { (void)swallow(); }
  loop.runUntilIdle();
  EXPECT_TRUE(uncaught.empty());
}

TEST_F(FutureTest, FailedCompleterNobodyListensToIsReported) {
  {
    Completer<int> c;
    // The completer fails and goes out of scope without its future ever being taken.
    c.completeError(StateError("Not signed in"));
  }
  loop.runUntilIdle();
  EXPECT_EQ(uncaught, std::vector<std::string>{"Bad state: Not signed in"});
}

TEST_F(FutureTest, TimeoutFailsAndDropsTheLateResult) {
  Completer<int> inner;
  Future<int> limited = timeout(inner.future(), 5s);
  loop.advance(4s);
  EXPECT_FALSE(limited.isDone());
  loop.advance(1s);
  ASSERT_TRUE(limited.isDone());
  EXPECT_THROW(limited.value(), TimeoutError);
  // The inner future still completes with 7 after the timeout fired, but the limited future keeps
  // its TimeoutError.
  inner.complete(7);
  loop.runUntilIdle();
  EXPECT_THROW(limited.value(), TimeoutError);
  EXPECT_EQ(inner.future().value(), 7) << "the inner work went on";
}

TEST_F(FutureTest, TimeoutDropsALateFailureWithoutReportingIt) {
  Completer<int> inner;
  Future<int> limited = timeout(inner.future(), 1s);
  loop.advance(2s);
  inner.completeError(std::runtime_error("late"));
  loop.runUntilIdle();
  EXPECT_THROW(limited.value(), TimeoutError);
  // A failure arriving after the timeout is dropped without reaching the uncaught handler.
  EXPECT_TRUE(uncaught.empty());
}

TEST_F(FutureTest, TimeoutPassesAnEarlyResultOrFailure) {
  Completer<int> ok, bad;
  Future<int> a = timeout(ok.future(), 5s);
  Future<int> b = timeout(bad.future(), 5s);
  ok.complete(3);
  bad.completeError(std::runtime_error("no"));
  loop.runUntilIdle();
  EXPECT_EQ(a.value(), 3);
  EXPECT_THROW(b.value(), std::runtime_error);
  // Advancing past the limit does not replace a result that arrived in time.
  loop.advance(10s);
  EXPECT_EQ(a.value(), 3);
}

TEST_F(FutureTest, DelayCompletesAfterItsDuration) {
  Future<void> d = delay(250ms);
  loop.advance(249ms);
  EXPECT_FALSE(d.isDone());
  loop.advance(1ms);
  EXPECT_TRUE(d.isDone());
}

TEST(FutureOnRealLoop, WorkerThreadResultArrivesThroughPost) {
  RunLoop loop;
  Completer<int> c;
  // The worker thread only posts; the completion itself runs on the loop's thread. The lambda
  // holds its own Completer copy, which completes the same future as c.
  std::thread worker([&] { loop.post([c]() mutable { c.complete(99); }); });
  Future<int> f = c.future();
  // Runs the real loop until the future is done, giving up after 5 seconds; true means the posted
  // task ran.
  EXPECT_TRUE(loop.runUntil([&] { return f.isDone(); }, 5s));
  worker.join();
  EXPECT_EQ(f.value(), 99);
}

}  // namespace
}  // namespace jw::async
