/*
 * Checks the stream delivery rules on a virtual-time loop. Events are queued onto the loop rather
 * than delivered inside listen, so each test drains the loop with runUntilIdle before it inspects
 * results. Single-subscription controllers buffer until listened to and allow one listener;
 * broadcast controllers reach only current listeners. Other tests cover cancellation (including
 * from inside a callback), the producer's listen and cancel hooks, routing unhandled errors to the
 * loop's uncaught handler, map's error conversion and its link back to the source, and first with
 * fromValue.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async/run_loop.h"
#include "platform/async/stream.h"

namespace jw::async {
namespace {

class StreamTest : public testing::Test {
 protected:
  StreamTest() {
    // Uncaught stream errors are collected as text, so ErrorWithoutHandlerGoesToTheUncaughtHandler
    // can assert on them.
    loop.setUncaughtErrorHandler(
        [this](std::exception_ptr e) { uncaught.push_back(errorText(e)); });
  }

  // Records every event of a stream as text: "3", "error: x", "done".
  template <typename T>
  StreamSubscription record(const Stream<T>& stream, std::vector<std::string>& into) {
    // The handlers capture `into` by reference, so the vector must outlive every delivery. Each
    // test keeps it in scope while it runs the loop.
    return stream.listen(
        [&into](const T& v) { into.push_back(std::to_string(v)); },
        [&into](std::exception_ptr e) { into.push_back("error: " + errorText(e)); },
        [&into] { into.push_back("done"); });
  }

  // A virtual clock means nothing depends on wall time; runUntilIdle drains everything that was
  // queued.
  RunLoop loop{RunLoop::ClockKind::virtualTime};
  std::vector<std::string> uncaught;
};

TEST_F(StreamTest, SingleSubscriptionBuffersUntilListenedAndEndsWithDone) {
  StreamController<int> controller;
  controller.add(1);
  controller.addError(std::make_exception_ptr(std::runtime_error("x")));
  controller.add(2);
  controller.close();
  std::vector<std::string> events;
  auto sub = record(controller.stream(), events);
  EXPECT_TRUE(events.empty()) << "events arrive from the loop, not inside listen";
  loop.runUntilIdle();
  // The buffered events keep their add order, with the error event in its place between 1 and 2,
  // and done ends the list.
  EXPECT_EQ(events, (std::vector<std::string>{"1", "error: x", "2", "done"}));
  // Once done has been delivered, the subscription is no longer active.
  EXPECT_FALSE(sub.isActive());
}

TEST_F(StreamTest, SingleSubscriptionRefusesASecondListener) {
  StreamController<int> controller;
  auto sub = controller.stream().listen([](int) {});
  // The second listen throws even though the first subscription is still alive.
  EXPECT_THROW(controller.stream().listen([](int) {}), StateError);
}

TEST_F(StreamTest, BroadcastDeliversToEachCurrentListenerOnly) {
  StreamController<int> controller(true);
  controller.add(0);  // nobody listens: dropped
  std::vector<std::string> a, b;
  auto subA = record(controller.stream(), a);
  controller.add(1);
  // b joins after 1 was added, so it sees only 2 and done; a sees 1, 2 and done.
  auto subB = record(controller.stream(), b);
  controller.add(2);
  controller.close();
  loop.runUntilIdle();
  EXPECT_EQ(a, (std::vector<std::string>{"1", "2", "done"}));
  EXPECT_EQ(b, (std::vector<std::string>{"2", "done"}));
}

// The last listener is handed the event itself; the others must still get all of it.
TEST_F(StreamTest, BroadcastHandsEveryListenerTheWholeEvent) {
  StreamController<std::string> controller(true);
  std::vector<std::string> seen;
  std::vector<StreamSubscription> subscriptions;
  for (int i = 0; i < 3; ++i) {
    subscriptions.push_back(
        controller.stream().listen([&seen](const std::string& text) { seen.push_back(text); }));
  }
  // A move from a short string may leave its text in place, so only a long string shows whether an
  // earlier listener received a moved-from, empty value.
  const std::string event(64, 'n');  // beyond any small-string buffer
  controller.add(event);
  loop.runUntilIdle();
  EXPECT_EQ(seen, std::vector<std::string>(3, event));
}

TEST_F(StreamTest, NothingReachesACancelledSubscriptionEvenIfAlreadyQueued) {
  StreamController<int> controller;
  std::vector<std::string> events;
  auto sub = record(controller.stream(), events);
  controller.add(1);
  // Event 1 is already queued, but cancelling stops it too, as well as the later 2 and done.
  sub.cancel();
  controller.add(2);
  controller.close();
  loop.runUntilIdle();
  EXPECT_TRUE(events.empty());
}

TEST_F(StreamTest, SubscriptionCancelledInsideItsOwnCallbackGetsNothingMore) {
  StreamController<int> controller;
  std::vector<int> seen;
  // The subscription is default-constructed first so the callback can capture, by reference, the
  // variable that will hold it.
  StreamSubscription sub;
  sub = controller.stream().listen([&](int v) {
    seen.push_back(v);
    // Cancelling from inside the callback stops the queued 2 and the done event.
    sub.cancel();
  });
  controller.add(1);
  controller.add(2);
  controller.close();
  loop.runUntilIdle();
  EXPECT_EQ(seen, std::vector<int>{1});
}

TEST_F(StreamTest, ListenAndCancelCallbacksTellTheProducer) {
  StreamController<int> controller(true);
  int listens = 0, cancels = 0;
  controller.setOnListen([&] { ++listens; });
  controller.setOnCancel([&] { ++cancels; });
  auto a = controller.stream().listen([](int) {});
  auto b = controller.stream().listen([](int) {});
  // onListen fires once, for the first broadcast listener. onCancel waits until the last listener
  // leaves, and a repeated cancel of b does not fire it again.
  EXPECT_EQ(listens, 1);
  a.cancel();
  EXPECT_EQ(cancels, 0);
  b.cancel();
  b.cancel();
  EXPECT_EQ(cancels, 1);
}

TEST_F(StreamTest, ErrorWithoutHandlerGoesToTheUncaughtHandler) {
  StreamController<int> controller;
  // Only a data handler is given, so the error event has nowhere to go but the loop's uncaught
  // handler. A runtime_error shows as its bare what() text.
  auto sub = controller.stream().listen([](int) {});
  controller.addError(std::make_exception_ptr(std::runtime_error("unhandled")));
  loop.runUntilIdle();
  EXPECT_EQ(uncaught, std::vector<std::string>{"unhandled"});
}

TEST_F(StreamTest, MapTurnsAThrowIntoAnErrorEventAndGoesOn) {
  StreamController<int> controller;
  // A throw from the mapper becomes an error event and the stream keeps going: 4 gives 2, 3 gives
  // "error: odd 3", 8 gives 4, then done.
  auto halves = controller.stream().map([](int v) {
    if (v % 2 != 0) {
      throw std::invalid_argument("odd " + std::to_string(v));
    }
    return v / 2;
  });
  std::vector<std::string> events;
  auto sub = record(halves, events);
  controller.add(4);
  controller.add(3);
  controller.add(8);
  controller.close();
  loop.runUntilIdle();
  EXPECT_EQ(events, (std::vector<std::string>{"2", "error: odd 3", "4", "done"}));
}

TEST_F(StreamTest, CancellingAMappedStreamCancelsItsSource) {
  StreamController<int> controller(true);
  bool sourceCancelled = false;
  controller.setOnCancel([&] { sourceCancelled = true; });
  auto mapped = controller.stream().map([](int v) { return v; });
  auto sub = mapped.listen([](int) {});
  // Listening to the mapped stream is what makes the source controller have a listener.
  EXPECT_TRUE(controller.hasListener());
  sub.cancel();
  EXPECT_TRUE(sourceCancelled);
}

TEST_F(StreamTest, AListenedMappedStreamGoesOnWhenItsHandleIsDropped) {
  StreamController<int> controller;
  std::vector<std::string> events;
  // The mapped stream is a temporary that is gone once record returns; the subscription alone
  // keeps delivery going.
  auto sub = record(controller.stream().map([](int v) { return v * 10; }), events);
  controller.add(1);
  controller.close();
  loop.runUntilIdle();
  EXPECT_EQ(events, (std::vector<std::string>{"10", "done"}));
}

TEST_F(StreamTest, FirstAndFromValue) {
  // fromValue yields one event and then done, so first resolves with "only". first on a closed,
  // empty stream fails, and value() rethrows that failure as StateError.
  Future<std::string> first = Stream<std::string>::fromValue("only").first();
  StreamController<int> empty;
  empty.close();
  Future<int> none = empty.stream().first();
  loop.runUntilIdle();
  EXPECT_EQ(first.value(), "only");
  EXPECT_THROW(none.value(), StateError);
}

}  // namespace
}  // namespace jw::async
