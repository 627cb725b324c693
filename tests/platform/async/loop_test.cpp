/*
 * Checks the run loop's scheduling rules on a virtual clock. Posted tasks run in post order,
 * including tasks posted from inside a task, and timers fire by due time, with ties fired in start
 * order. Virtual time moves only through advance and runUntil. Other tests cover cancelling
 * timers, posting from another thread, dropping queued work when the loop is destroyed, the
 * per-thread current loop, and the text forms of errors.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/async/run_loop.h"
#include "platform/async/timeout.h"

namespace jw::async {
namespace {

using namespace std::chrono_literals;

TEST(RunLoop, RunsTasksInPostOrderAndTimersByDueTime) {
  RunLoop loop(RunLoop::ClockKind::virtualTime);
  std::vector<std::string> order;
  loop.startTimer(20ms, [&] { order.push_back("t20"); });
  loop.startTimer(10ms, [&] { order.push_back("t10a"); });
  loop.startTimer(10ms, [&] { order.push_back("t10b"); });
  // p3 is queued while p1 runs, behind the already queued p2, so the expected order is p1, p2, p3.
  loop.post([&] {
    order.push_back("p1");
    loop.post([&] { order.push_back("p3"); });
  });
  loop.post([&] { order.push_back("p2"); });
  // runUntilIdle fires no timer here because virtual time has not moved yet.
  loop.runUntilIdle();
  EXPECT_EQ(order, (std::vector<std::string>{"p1", "p2", "p3"}));
  // At 15ms both 10ms timers are due, but the 20ms one is not. Equal due times fire in start
  // order, so t10a comes before t10b.
  loop.advance(15ms);
  EXPECT_EQ(order.size(), 5u);
  EXPECT_EQ(order[3], "t10a");
  EXPECT_EQ(order[4], "t10b");
  loop.advance(5ms);
  EXPECT_EQ(order.back(), "t20");
}

TEST(RunLoop, CancelledTimerNeverRuns) {
  RunLoop loop(RunLoop::ClockKind::virtualTime);
  bool ran = false;
  const TimerId id = loop.startTimer(5ms, [&] { ran = true; });
  loop.cancelTimer(id);
  // Cancelling an id a second time is expected to be a no-op, not an error.
  loop.cancelTimer(id);
  loop.advance(1s);
  EXPECT_FALSE(ran);
}

TEST(RunLoop, RunUntilJumpsVirtualTimeToTheNextTimer) {
  RunLoop loop(RunLoop::ClockKind::virtualTime);
  const TimePoint start = loop.now();
  bool fired = false;
  loop.startTimer(3s, [&] { fired = true; });
  // With a virtual clock, runUntil jumps straight to the 3s timer instead of waiting.
  EXPECT_TRUE(loop.runUntil([&] { return fired; }));
  EXPECT_EQ(loop.now() - start, 3s);
  // The predicate never holds, so runUntil gives up at its 1s limit and returns false, leaving the
  // clock at 3s + 1s = 4s.
  EXPECT_FALSE(loop.runUntil([] { return false; }, 1s));
  EXPECT_EQ(loop.now() - start, 4s);
}

TEST(RunLoop, PostFromAnotherThreadRunsOnTheLoopThread) {
  RunLoop loop;
  // loop.run() is called on this thread, so this id is the loop thread's id.
  const auto loopThread = std::this_thread::get_id();
  std::atomic<bool> ranOnLoop = false;
  std::thread worker([&] {
    loop.post([&] {
      ranOnLoop = std::this_thread::get_id() == loopThread;
      // quit ends run(), and only then is the worker joined.
      loop.quit();
    });
  });
  loop.run();
  worker.join();
  EXPECT_TRUE(ranOnLoop);
}

TEST(RunLoop, TasksThatPostWhileTheLoopIsDestroyedAreDropped) {
  // A task whose destruction posts another task, as a reply dropped unanswered does.
  struct PostsWhenDestroyed {
    EventLoop* loop;
    std::shared_ptr<int> destroyed;
    // This runs during loop teardown, when the last copy held by the queued task or timer is
    // released. The post made from here must be dropped, not run.
    ~PostsWhenDestroyed() {
      ++*destroyed;
      loop->post([] {});
    }
  };
  auto destroyed = std::make_shared<int>(0);
  {
    RunLoop loop;
    std::shared_ptr<PostsWhenDestroyed> holder(new PostsWhenDestroyed{&loop, destroyed});
    loop.post([holder] {});
    loop.startTimer(1h, [holder] {});
  }
  // The task and the timer each hold a copy of one shared object, so it is destroyed exactly once.
  EXPECT_EQ(*destroyed, 1);
}

TEST(RunLoop, CurrentIsTheInnermostLiveLoop) {
  EXPECT_EQ(EventLoop::currentOrNull(), nullptr);
  // With no live loop on this thread, currentOrNull gives null and current throws StateError.
  EXPECT_THROW(EventLoop::current(), StateError);
  {
    RunLoop outer;
    {
      RunLoop inner;
      EXPECT_EQ(&EventLoop::current(), &inner);
    }
    EXPECT_EQ(&EventLoop::current(), &outer);
  }
  EXPECT_EQ(EventLoop::currentOrNull(), nullptr);
}

TEST(Errors, TextForms) {
  // errorText adds the "Bad state: " prefix, while message() gives the bare text. A non-exception
  // payload maps to "Unknown error", and a null pointer maps to the empty string.
  EXPECT_EQ(errorText(std::make_exception_ptr(StateError("Not signed in"))),
            "Bad state: Not signed in");
  EXPECT_EQ(StateError("Not signed in").message(), "Not signed in");
  EXPECT_EQ(errorText(std::make_exception_ptr(42)), "Unknown error");
  EXPECT_EQ(errorText(nullptr), "");
}

}  // namespace
}  // namespace jw::async
