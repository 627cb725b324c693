/*
 * Drives EngineMessenger, the application side of message channels, against a headless engine
 * whose native messenger plays the plugins. The tests cover messages in both directions, replies
 * delivered from the engine loop rather than inside send, empty "not handled" replies for missing
 * handlers and refusals, exactly one answer per message, a handler replacing itself, replies given
 * from another thread, and a messenger destroyed while a reply is still owed.
 */
#include "platform/toolkit/services/engine_messenger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/async/errors.h"
#include "platform/engine/headless/headless_engine.h"

namespace jw::ui {
namespace {

using ::testing::ElementsAre;

channels::Bytes bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

std::string text(const channels::Bytes& data) {
  return {data.begin(), data.end()};
}

// The application's side over the headless engine's C table; the engine's native side plays the
// plugins. Replies are recorded as texts, "" for the empty "not handled" reply.
class EngineMessengerTest : public ::testing::Test {
 protected:
  // Tests send first and check only after draining the loop, where messages and replies are
  // delivered.
  void run() { engine.runLoop().runUntilIdle(); }

  // Sends from the native side and records the reply.
  void sendFromNative(const std::string& channel, const std::string& message) {
    engine.nativeMessenger().send(channel, bytes(message), [this](channels::Bytes reply) {
      nativeReplies.push_back(text(reply));
    });
  }
  channels::BinaryReply recordReply() {
    return [this](channels::Bytes reply) { appReplies.push_back(text(reply)); };
  }

  engine::HeadlessEngine engine;
  // Optional so a test can reset it and watch traffic once the messenger is gone; it is built in
  // place after the engine whose api it takes.
  std::optional<EngineMessenger> app{std::in_place, engine.api()};
  std::vector<std::string> appReplies;
  std::vector<std::string> nativeReplies;
};

TEST_F(EngineMessengerTest, MessagesReachTheNativeHandlerAndRepliesComeBackOnTheLoop) {
  std::vector<std::string> heard;
  engine.nativeMessenger().setHandler("cloud/auth",
                                      [&](channels::Bytes message, channels::BinaryReply reply) {
                                        heard.push_back(text(message));
                                        reply(bytes("answer to " + text(message)));
                                      });
  app->send("cloud/auth", bytes("first"), recordReply());
  // A null reply callback still delivers the message; its answer is just not recorded.
  app->send("cloud/auth", bytes("second"), nullptr);
  // No native handler listens here, so the reply is the empty "not handled" one.
  app->send("cloud/nobody", bytes("lost"), recordReply());
  EXPECT_TRUE(appReplies.empty()) << "replies arrive from the loop, never inside send";
  run();
  EXPECT_THAT(heard, ElementsAre("first", "second"));
  EXPECT_THAT(appReplies, ElementsAre("answer to first", ""));
}

TEST_F(EngineMessengerTest, ARefusedMessageIsAnsweredNotHandledFromTheLoop) {
  JwEngineApi refusing = engine.api();
  // A copy of the engine table whose send_message always fails, to reach the refusal path without
  // changing the engine.
  refusing.send_message = [](JwEngine*, const char*, const std::uint8_t*, std::size_t, JwDataSink,
                             void*) -> JwResult { return JW_ERROR_FAILED; };
  EngineMessenger messenger(refusing);
  messenger.send("cloud/auth", bytes("hello"), recordReply());
  EXPECT_TRUE(appReplies.empty());
  run();
  EXPECT_THAT(appReplies, ElementsAre(""));
}

TEST_F(EngineMessengerTest, HandlersAnswerTheNativeSideFromAnyThread) {
  std::thread worker;
  app->setHandler("cloud/events", [&](channels::Bytes message, channels::BinaryReply reply) {
    // reply and message are copied into the thread because the handler's parameters end when it
    // returns.
    worker = std::thread([reply, message] { reply(bytes("seen " + text(message))); });
  });
  sendFromNative("cloud/events", "snapshot");
  run();
  // The first run hands the message to the handler; after join the reply has been given off the
  // loop, and the second run carries it to the native side.
  worker.join();
  run();
  EXPECT_THAT(nativeReplies, ElementsAre("seen snapshot"));
}

TEST_F(EngineMessengerTest, EveryMessageIsAnsweredOnceEvenWhenTheHandlerDropsOrRepeatsIt) {
  app->setHandler("dropped", [](channels::Bytes, channels::BinaryReply) {});
  app->setHandler("twice", [](channels::Bytes, channels::BinaryReply reply) {
    reply(bytes("one"));
    reply(bytes("two"));
  });
  sendFromNative("dropped", "a");
  sendFromNative("twice", "b");
  run();
  // A dropped reply still yields an empty answer, and the second reply of the repeating handler is
  // ignored.
  EXPECT_THAT(nativeReplies, ElementsAre("", "one"));
}

TEST_F(EngineMessengerTest, AHandlerMayReplaceItselfWhileItRuns) {
  std::vector<std::string> heard;
  app->setHandler("ch", [&](channels::Bytes message, channels::BinaryReply reply) {
    app->setHandler("ch", [&](channels::Bytes later, channels::BinaryReply again) {
      heard.push_back("second " + text(later));
      again({});
    });
    heard.push_back("first " + text(message));  // still alive after the replacement
    reply({});
  });
  sendFromNative("ch", "a");
  run();
  sendFromNative("ch", "b");
  run();
  EXPECT_THAT(heard, ElementsAre("first a", "second b"));
}

TEST_F(EngineMessengerTest, RemovedHandlersAndAGoneMessengerLeaveMessagesNotHandled) {
  int calls = 0;
  auto counting = [&](channels::Bytes, channels::BinaryReply reply) {
    ++calls;
    reply(bytes("ok"));
  };
  app->setHandler("removed", counting);
  // Setting nullptr removes the handler, so "removed" is answered empty below.
  app->setHandler("removed", nullptr);
  app->setHandler("kept", counting);
  sendFromNative("removed", "a");
  sendFromNative("kept", "b");
  run();
  EXPECT_EQ(calls, 1);
  EXPECT_THAT(nativeReplies, ElementsAre("", "ok"));

  channels::BinaryReply later;
  engine.nativeMessenger().setHandler(
      "slow", [&](channels::Bytes, channels::BinaryReply reply) { later = std::move(reply); });
  app->send("slow", bytes("question"), recordReply());
  run();
  // The messenger is destroyed while the native handler still holds the reply it owes.
  app.reset();
  later(bytes("too late"));
  // With the messenger gone, "kept" gets the empty answer and counting is not called again.
  sendFromNative("kept", "c");
  run();
  EXPECT_EQ(calls, 1);
  EXPECT_THAT(nativeReplies, ElementsAre("", "ok", ""));
  EXPECT_TRUE(appReplies.empty()) << "a reply for a gone messenger is dropped";
}

TEST_F(EngineMessengerTest, AHandlerTheEngineRefusesIsAnError) {
  JwEngineApi refusing = engine.api();
  refusing.set_channel_handler = [](JwEngine*, const char*, JwMessageHandler, void*) -> JwResult {
    return JW_ERROR_FAILED;
  };
  EngineMessenger messenger(refusing);
  // A registration the engine refuses surfaces as StateError from setHandler.
  EXPECT_THROW(messenger.setHandler("ch", [](channels::Bytes, channels::BinaryReply) {}),
               async::StateError);
}

}  // namespace
}  // namespace jw::ui
