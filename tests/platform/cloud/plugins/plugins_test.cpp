/*
 * Sends the cloud plugins malformed arguments and unknown methods over their method and event
 * channels, as a client that ignores the protocol would. Each test checks the error code of the
 * reply. errorCodeOf invokes one method through the harness's app messenger and returns the
 * PlatformError's code, or "no failure" when the call succeeds. The event channel test checks that
 * a bad listen reports one error and then ends the stream.
 */
#include <gtest/gtest.h>

#include "platform/engine/channels/event_channel.h"
#include "platform/engine/channels/method_channel.h"
#include "tests/support/cloud_harness.h"

namespace jw::cloud::plugins {
namespace {

using channels::List;
using channels::Map;
using channels::PlatformError;
using channels::Value;

// The plugins as a client that does not follow the protocol sees them.
class Plugins : public ::testing::Test {
 protected:
  std::string errorCodeOf(const char* channel, const char* method, Value arguments) {
    try {
      cloud.wait(
          channels::MethodChannel(cloud.appMessenger(), channel).invokeMethod(method, arguments));
    } catch (const PlatformError& error) {
      return error.code();
    }
    // A call that succeeds returns this marker, so an expected error code never matches it.
    return "no failure";
  }

  async::RunLoop loop;
  testing::CloudHarness cloud{loop};
};

TEST_F(Plugins, MalformedArgumentsAndUnknownMethodsGetErrorReplies) {
  const std::string uid = cloud.createUser().uid;
  const std::string note = "users/" + uid + "/notes/n";
  struct Case {
    const char* channel;
    const char* method;
    Value arguments;
    const char* code;
  };
  // Each case breaks one rule: a missing path, data that is not a map, a list where a map is
  // expected, a ".." segment, an unknown write kind, an unknown source or missing fields. An
  // unknown method gets kNotImplemented.
  const Case cases[] = {
      {"jotwell.cloud/database", "set", Map{{"data", Map{}}}, "invalid-argument"},
      {"jotwell.cloud/database", "set", Map{{"path", note}, {"data", 1}}, "invalid-argument"},
      {"jotwell.cloud/database", "set", List{note}, "invalid-argument"},
      {"jotwell.cloud/database", "set", Map{{"path", "users/" + uid + "/../x/n"}, {"data", Map{}}},
       "invalid-argument"},
      {"jotwell.cloud/database", "commit",
       Map{{"writes", List{Map{{"kind", "merge"}, {"path", note}}}}}, "invalid-argument"},
      {"jotwell.cloud/database", "get",
       Map{{"query", Map{{"path", "users/" + uid + "/notes"}}}, {"source", "nowhere"}},
       "invalid-argument"},
      {"jotwell.cloud/database", "drop", Map{}, channels::kNotImplemented},
      {"jotwell.cloud/auth", "signIn", Map{{"email", "ada@example.com"}}, "invalid-argument"},
      {"jotwell.cloud/auth", "resetPassword", Map{}, channels::kNotImplemented},
      {"jotwell.cloud/core", "initializeApp", Map{{"apiKey", "k"}}, "invalid-argument"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(errorCodeOf(c.channel, c.method, c.arguments), c.code)
        << c.channel << " " << c.method;
  }
  // A well-formed set succeeds, which shows the failures above came from the arguments.
  EXPECT_EQ(errorCodeOf("jotwell.cloud/database", "set", Map{{"path", note}, {"data", Map{}}}),
            "no failure");
}

TEST_F(Plugins, AListenWithMalformedArgumentsFailsAndEnds) {
  std::vector<std::string> codes;
  bool done = false;
  // The query map has no path, so the listen is refused.
  auto subscription =
      channels::EventChannel(cloud.appMessenger(), "jotwell.cloud/database/snapshots")
          .receiveStream(Map{{"query", Map{}}})
          .listen([](const Value&) {},
                  [&](std::exception_ptr error) {
                    try {
                      std::rethrow_exception(error);
                    } catch (const PlatformError& failure) {
                      codes.push_back(failure.code());
                    }
                  },
                  [&] { done = true; });
  // done is set by the stream's completion callback, after the error.
  ASSERT_TRUE(cloud.runUntil([&] { return done; }));
  // Exactly one error is reported before the stream ends.
  EXPECT_EQ(codes, std::vector<std::string>{"invalid-argument"});
}

}  // namespace
}  // namespace jw::cloud::plugins
