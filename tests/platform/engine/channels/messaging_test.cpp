/*
 * Tests the method and event channels over an in-process messenger whose app and native sides are
 * joined on one run loop. Replies carry values or PlatformErrors with set codes, and calls to
 * unserved or silent handlers end in errors instead of waiting forever. Malformed bytes are
 * answered with errors, and event streams deliver events, errors and their end until cancelled.
 * Most tests run a virtual-clock loop until idle; one shows that a reply made on another thread is
 * handed back on the loop's thread.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/async/run_loop.h"
#include "platform/engine/channels/codec.h"
#include "platform/engine/channels/event_channel.h"
#include "platform/engine/channels/in_process_messenger.h"
#include "platform/engine/channels/method_channel.h"

namespace jw::channels {
namespace {

class Messaging : public testing::Test {
 protected:
  // The failure of a settled future as a PlatformError.
  static PlatformError errorOf(const async::Future<Value>& future) {
    // The future is already settled, so value() either returns or rethrows its failure; the empty
    // error after ADD_FAILURE only gives the caller something to inspect.
    try {
      future.value();
    } catch (const PlatformError& error) {
      return error;
    }
    ADD_FAILURE() << "no PlatformError";
    return PlatformError("", "");
  }

  // Sends through a fresh app-side channel each time and runs the loop until the reply settles the
  // future, so the caller always gets a done future.
  async::Future<Value> call(std::string method, Value arguments = {}) {
    auto result =
        MethodChannel(messenger.appSide(), "test/methods").invokeMethod(method, arguments);
    result.onComplete([](const async::Future<Value>&) {});  // read below, not left unhandled
    loop.runUntil([&] { return result.isDone(); });
    return result;
  }

  async::RunLoop loop{async::RunLoop::ClockKind::virtualTime};
  InProcessMessenger messenger{loop};
};

TEST_F(Messaging, MethodCallsReplyWithValuesAndErrors) {
  MethodChannel(messenger.nativeSide(), "test/methods")
      .setMethodCallHandler([](MethodCall call) -> async::Future<Value> {
        if (call.method == "echo") {
          return async::readyFuture(std::move(call.arguments));
        }
        if (call.method == "refuse") {
          throw PlatformError("permission-denied", "not yours", Map{{"path", "x"}});
        }
        if (call.method == "crash") {
          // An exception that is not a PlatformError reaches the caller as kHandlerFailed, with
          // the exception's text as its message.
          throw std::runtime_error("boom");
        }
        throw PlatformError(kNotImplemented, call.method);
      });

  EXPECT_EQ(call("echo", List{1, "a"}).value(), Value(List{1, "a"}));

  const auto refused = errorOf(call("refuse"));
  EXPECT_EQ(refused.code(), "permission-denied");
  EXPECT_EQ(refused.message(), "not yours");
  EXPECT_EQ(refused.details(), Value(Map{{"path", "x"}}));

  const auto crashed = errorOf(call("crash"));
  EXPECT_EQ(crashed.code(), kHandlerFailed);
  EXPECT_EQ(crashed.message(), "boom");

  EXPECT_EQ(errorOf(call("other")).code(), kNotImplemented);
}

TEST_F(Messaging, UnservedChannelsAndDroppedRepliesFailInsteadOfHanging) {
  EXPECT_EQ(errorOf(call("anything")).code(), kMissingPlugin);

  // A handler that takes the reply and drops it without answering; the call still ends in
  // kMissingPlugin instead of leaving the loop waiting.
  messenger.nativeSide().setHandler("test/methods", [](Bytes, BinaryReply) {});
  EXPECT_EQ(errorOf(call("anything")).code(), kMissingPlugin);
}

TEST_F(Messaging, MalformedMessagesGetErrorRepliesNotCrashes) {
  MethodChannel(messenger.nativeSide(), "test/methods").setMethodCallHandler([](MethodCall) {
    return async::readyFuture(Value());
  });
  Bytes reply;
  // Raw bytes that do not decode as a method call; the native channel answers with an error
  // envelope rather than throwing, and that reply must carry kMalformedMessage.
  messenger.appSide().send("test/methods", Bytes{7, 9, 9}, [&](Bytes bytes) { reply = bytes; });
  loop.runUntilIdle();
  ASSERT_FALSE(reply.empty());
  EXPECT_EQ(std::get<PlatformError>(decodeEnvelope(reply)).code(), kMalformedMessage);

  messenger.nativeSide().setHandler("test/methods", [](Bytes, BinaryReply reply) {
    // Reply bytes that are no envelope fail the app-side future with kMalformedMessage.
    reply(Bytes{1, 2, 3});
  });
  EXPECT_EQ(errorOf(call("m")).code(), kMalformedMessage);
}

TEST(MessagingThreads, AReplyFromAnotherThreadArrivesOnTheLoop) {
  // A loop on its default clock, with a ten-second limit on the wait below, because the reply's
  // timing depends on a separate thread.
  async::RunLoop loop;
  InProcessMessenger messenger(loop);
  std::thread worker;
  messenger.nativeSide().setHandler("test/methods", [&](Bytes, BinaryReply reply) {
    worker = std::thread([reply] { reply(encodeSuccess("from worker")); });
  });
  std::thread::id repliedOn;
  Value value;
  MethodChannel(messenger.appSide(), "test/methods")
      .invokeMethod("m")
      .onComplete([&](const async::Future<Value>& settled) {
        repliedOn = std::this_thread::get_id();
        value = settled.value();
      });
  // A default Value is not a string, so this waits until the completion handler has stored the
  // worker's reply.
  loop.runUntil([&] { return value.isString(); }, std::chrono::seconds(10));
  // Joined only after the loop has the reply, because worker is assigned inside the handler.
  worker.join();
  EXPECT_EQ(value, Value("from worker"));
  EXPECT_EQ(repliedOn, std::this_thread::get_id());
}

// The native side of an event channel that records its listens and keeps their sinks.
struct Producer {
  std::vector<Value> listenArguments;
  std::vector<std::shared_ptr<EventSink>> sinks;
  int cancels = 0;

  EventChannel::ListenHandler handler() {
    return [this](Value arguments, std::shared_ptr<EventSink> sink) -> std::function<void()> {
      // Throwing from the listen handler refuses the listen; the app side gets this error followed
      // by the end of its stream.
      if (arguments == Value("refuse")) {
        throw PlatformError("permission-denied", "no listening");
      }
      listenArguments.push_back(arguments);
      sinks.push_back(sink);
      // The cancel function the channel calls when a listen ends from the app side or when serving
      // stops; counting calls lets tests check it runs just once.
      return [this] { ++cancels; };
    };
  }
};

struct Received {
  std::vector<Value> events;
  std::vector<std::string> errors;
  bool done = false;

  async::StreamSubscription listenTo(const async::Stream<Value>& stream) {
    return stream.listen([this](Value v) { events.push_back(v); },
                         [this](std::exception_ptr e) { errors.push_back(async::errorText(e)); },
                         [this] { done = true; });
  }
};

TEST_F(Messaging, EventChannelsDeliverEventsErrorsAndTheEnd) {
  Producer producer;
  EventChannel native(messenger.nativeSide(), "test/events");
  native.setListenHandler(producer.handler());

  Received received;
  // The stream handed out is dropped at once: the subscription alone keeps the listen going.
  auto subscription =
      received.listenTo(EventChannel(messenger.appSide(), "test/events").receiveStream("args"));
  loop.runUntilIdle();
  ASSERT_EQ(producer.sinks.size(), 1u);
  EXPECT_EQ(producer.listenArguments[0], Value("args"));

  producer.sinks[0]->success(1);
  // An error does not end the stream: 2 still arrives after it, while 3, sent after endOfStream,
  // is dropped.
  producer.sinks[0]->error(PlatformError("unavailable", "offline"));
  producer.sinks[0]->success(2);
  producer.sinks[0]->endOfStream();
  producer.sinks[0]->success(3);
  loop.runUntilIdle();

  EXPECT_EQ(received.events, (std::vector<Value>{1, 2}));
  EXPECT_EQ(received.errors, (std::vector<std::string>{"unavailable: offline"}));
  EXPECT_TRUE(received.done);
  // Ending from the native side does not call the native cancel function.
  EXPECT_EQ(producer.cancels, 0);
}

TEST_F(Messaging, CancellingStopsTheNativeListenAndLaterEvents) {
  Producer producer;
  EventChannel native(messenger.nativeSide(), "test/events");
  native.setListenHandler(producer.handler());
  EventChannel app(messenger.appSide(), "test/events");

  Received first;
  Received second;
  // Two listens on one channel each get their own sink on the native side, so cancelling one
  // leaves the other flowing.
  auto firstSubscription = first.listenTo(app.receiveStream(1));
  auto secondSubscription = second.listenTo(app.receiveStream(2));
  loop.runUntilIdle();
  ASSERT_EQ(producer.sinks.size(), 2u);

  firstSubscription.cancel();
  producer.sinks[0]->success("late");
  producer.sinks[1]->success("kept");
  loop.runUntilIdle();

  EXPECT_EQ(producer.cancels, 1);
  EXPECT_TRUE(first.events.empty());
  EXPECT_EQ(second.events, (std::vector<Value>{"kept"}));

  native.setListenHandler({});  // stops serving: the remaining listen ends and is cancelled
  loop.runUntilIdle();
  EXPECT_EQ(producer.cancels, 2);
  EXPECT_TRUE(second.done);
}

TEST_F(Messaging, AFailedListenGivesItsErrorAndEnds) {
  Producer producer;
  EventChannel native(messenger.nativeSide(), "test/events");
  native.setListenHandler(producer.handler());

  Received refused;
  auto subscription =
      refused.listenTo(EventChannel(messenger.appSide(), "test/events").receiveStream("refuse"));
  Received unserved;
  // No listen handler is set on test/none, so its listen fails with a single error and then ends.
  auto other = unserved.listenTo(EventChannel(messenger.appSide(), "test/none").receiveStream());
  loop.runUntilIdle();

  EXPECT_EQ(refused.errors, (std::vector<std::string>{"permission-denied: no listening"}));
  EXPECT_TRUE(refused.done);
  ASSERT_EQ(unserved.errors.size(), 1u);
  EXPECT_TRUE(unserved.done);
}

}  // namespace
}  // namespace jw::channels
