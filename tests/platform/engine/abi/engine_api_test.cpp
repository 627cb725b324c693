/*
 * Tests call each entry of the C function table that EngineApiTable builds over a
 * test::RecordingEngine, passing the opaque self pointer, and then check what the recording engine
 * saw or returned. Byte results come back through sink callbacks that append to the got vector, so
 * a test reads each delivery as one string. Timers and message replies are queued on the recording
 * engine's run loop and happen only when a test advances or drains it. The last test binds an
 * in-process application entry through AppSession and checks which of its callbacks are reached.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/abi/app_session.h"
#include "platform/engine/abi/engine_api.h"
#include "platform/engine/abi/module_error.h"
#include "tests/platform/engine/abi/recording_engine.h"
#include "tests/platform/engine/abi/temp_folder.h"

namespace jw::engine {
namespace {

using ::testing::ElementsAre;

// text and bytes copy byte for byte between channels::Bytes and std::string, with no change of
// encoding.
std::string text(const channels::Bytes& bytes) {
  return {bytes.begin(), bytes.end()};
}
channels::Bytes bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

// The returned pointer is only valid while the viewed characters live, so callers pass literals or
// named strings.
const std::uint8_t* raw(std::string_view text) {
  return reinterpret_cast<const std::uint8_t*>(text.data());
}

// Collects what a sink is given.
void appendTo(void* user, const std::uint8_t* data, std::size_t size) {
  // user must point to a std::vector<std::string>; each delivery adds exactly one element, so the
  // vector's size counts how often the engine called the sink.
  static_cast<std::vector<std::string>*>(user)->emplace_back(data, data + size);
}

void pushMark(void* user) {
  // Timer callback: one "ran" per firing, so a cancelled timer leaves no trace.
  static_cast<std::vector<std::string>*>(user)->push_back("ran");
}

class EngineApiTest : public ::testing::Test {
 protected:
  // Members initialize in declaration order: table is built from engine, api refers into table and
  // self is read from api, so reordering these would read members not yet built.
  test::RecordingEngine engine;
  EngineApiTable table{engine};
  const JwEngineApi& api = table.api();
  JwEngine* const self = api.engine;
  std::vector<std::string> got;
};

TEST_F(EngineApiTest, TableHeaderDescribesThisEngine) {
  EXPECT_EQ(api.version, JW_ENGINE_API_VERSION);
  EXPECT_EQ(api.size, sizeof(JwEngineApi));
  EXPECT_EQ(api.argument_count, 0u);
  api.close_window(self);
  EXPECT_EQ(engine.closeCalls, 1);
  api.keep_window_open(self);
  EXPECT_EQ(engine.keepOpenCalls, 1);
}

TEST_F(EngineApiTest, TimersRunOnTheEngineClockAndCanBeCancelled) {
  const std::int64_t start = api.now_us(self);
  // Delays are in microseconds: after advancing 20 ms the clock has moved by exactly 20'000.
  const std::uint64_t kept = api.start_timer(self, 20'000, pushMark, &got);
  const std::uint64_t cancelled = api.start_timer(self, 10'000, pushMark, &got);
  EXPECT_NE(kept, 0u);
  EXPECT_NE(kept, cancelled);
  // Had the cancel failed, the 10'000 timer would have fired before the 19 ms check, so an empty
  // got proves it was removed.
  api.cancel_timer(self, cancelled);

  engine.runLoop().advance(std::chrono::milliseconds(19));
  EXPECT_TRUE(got.empty());
  engine.runLoop().advance(std::chrono::milliseconds(1));
  EXPECT_THAT(got, ElementsAre("ran"));
  EXPECT_EQ(api.now_us(self) - start, 20'000);
  // Cancelling an id whose timer already fired must be harmless.
  api.cancel_timer(self, kept);  // already ran: nothing happens
}

TEST_F(EngineApiTest, FramesCarryTheListAndTheDamage) {
  api.request_frame(self);
  EXPECT_EQ(engine.frameRequests, 1);

  const JwIntRect damage{1, 2, 30, 40};
  const std::string list = "list";
  EXPECT_EQ(api.submit_frame(self, raw(list), list.size(), &damage), JW_OK);
  // Both rejected submissions record no frame, which is why exactly one frame is expected below.
  EXPECT_EQ(api.submit_frame(self, raw("\xFF"), 1, nullptr), JW_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(api.submit_frame(self, nullptr, 4, nullptr), JW_ERROR_INVALID_ARGUMENT);

  ASSERT_EQ(engine.frames.size(), 1u);
  EXPECT_EQ(text(channels::Bytes(engine.frames[0].displayList)), "list");
  EXPECT_EQ(engine.frames[0].damage, (raster::IRect{1, 2, 30, 40}));
}

// The application side of a channel: answers each message later, from a task.
struct EchoHandler {
  const JwEngineApi* api;
  std::vector<std::string> received;

  static void handle(void* user, const std::uint8_t* message, std::size_t size,
                     JwReplyHandle* reply) {
    // Stores each message, then answers through the table's send_reply with the handle it was
    // given; api must be set before the engine delivers anything.
    auto* self = static_cast<EchoHandler*>(user);
    self->received.emplace_back(message, message + size);
    self->api->send_reply(self->api->engine, reply, raw("echo"), 4);
  }
};

TEST_F(EngineApiTest, MessagesTravelBothWays) {
  // The reply reaches the sink only once the run loop is drained.
  EXPECT_EQ(api.send_message(self, "native/ping", raw("ping"), 4, appendTo, &got), JW_OK);
  engine.runLoop().runUntilIdle();
  // Nobody handles it: the empty reply.
  EXPECT_THAT(got, ElementsAre(""));

  engine.nativeMessenger().setHandler("native/ping",
                                      [](channels::Bytes message, channels::BinaryReply reply) {
                                        reply(bytes("pong:" + text(message)));
                                      });
  api.send_message(self, "native/ping", raw("ping"), 4, appendTo, &got);
  // A null sink means no reply is wanted, so this send adds nothing to got and it ends as "" and
  // "pong:ping".
  api.send_message(self, "native/ping", raw("no reply wanted"), 15, nullptr, nullptr);
  engine.runLoop().runUntilIdle();
  EXPECT_THAT(got, ElementsAre("", "pong:ping"));

  EchoHandler echo{&api, {}};
  // Messages sent from the native side on "app/echo" now reach EchoHandler::handle with &echo as
  // user.
  EXPECT_EQ(api.set_channel_handler(self, "app/echo", EchoHandler::handle, &echo), JW_OK);
  std::vector<std::string> replies;
  const auto collect = [&](channels::Bytes reply) { replies.push_back(text(reply)); };
  engine.nativeMessenger().send("app/echo", bytes("hi"), collect);
  engine.runLoop().runUntilIdle();
  EXPECT_THAT(echo.received, ElementsAre("hi"));

  // A null handler unregisters the channel: the next message gets the empty reply and never
  // reaches echo.
  api.set_channel_handler(self, "app/echo", nullptr, nullptr);
  engine.nativeMessenger().send("app/echo", bytes("again"), collect);
  engine.runLoop().runUntilIdle();
  EXPECT_THAT(replies, ElementsAre("echo", ""));
  EXPECT_THAT(echo.received, ElementsAre("hi"));

  EXPECT_EQ(api.send_message(self, nullptr, nullptr, 0, nullptr, nullptr),
            JW_ERROR_INVALID_ARGUMENT);
}

TEST_F(EngineApiTest, ClipboardCursorAndTextInput) {
  // With an empty clipboard the sink is not called, so got holds only the text read after the set.
  EXPECT_EQ(api.get_clipboard_text(self, appendTo, &got), JW_ERROR_NOT_FOUND);
  // The size counts bytes, 5 here, not characters.
  EXPECT_EQ(api.set_clipboard_text(self, "caf\xC3\xA9", 5), JW_OK);
  EXPECT_EQ(api.get_clipboard_text(self, appendTo, &got), JW_OK);
  EXPECT_THAT(got, ElementsAre("caf\xC3\xA9"));

  EXPECT_EQ(api.set_cursor(self, JW_CURSOR_TEXT), JW_OK);
  EXPECT_EQ(engine.cursor, CursorKind::text);
  // JW_CURSOR_NONE + 1 is one past the last cursor kind; it is rejected and the earlier cursor
  // stays.
  EXPECT_EQ(api.set_cursor(self, JW_CURSOR_NONE + 1), JW_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(engine.cursor, CursorKind::text);

  const JwIntRect caret{10, 20, 12, 40};
  api.set_text_input_rect(self, &caret);
  EXPECT_EQ(engine.textInputRect, (raster::IRect{10, 20, 12, 40}));
  // A null rect clears the text input area.
  api.set_text_input_rect(self, nullptr);
  EXPECT_FALSE(engine.textInputRect.has_value());
}

TEST_F(EngineApiTest, MetricsFillOnlyWhatTheCallerAllocated) {
  JwWindowMetrics metrics{};
  // size tells the engine how many bytes the caller allocated.
  metrics.size = sizeof metrics;
  api.get_window_metrics(self, &metrics);
  EXPECT_EQ(metrics.version, JW_WINDOW_METRICS_VERSION);
  EXPECT_EQ(metrics.physical_width, 1600u);
  EXPECT_EQ(metrics.physical_height, 900u);
  EXPECT_EQ(metrics.device_pixel_ratio, 1.25);

  // A caller built against a record without the ratio.
  JwWindowMetrics older{};
  // Only fields before device_pixel_ratio fit, so the engine must leave the -1 in place and not
  // rewrite size.
  older.size = offsetof(JwWindowMetrics, device_pixel_ratio);
  older.device_pixel_ratio = -1;
  api.get_window_metrics(self, &older);
  EXPECT_EQ(older.physical_width, 1600u);
  EXPECT_EQ(older.size, offsetof(JwWindowMetrics, device_pixel_ratio));
  EXPECT_EQ(older.device_pixel_ratio, -1);

  EXPECT_EQ(api.platform_brightness(self), JW_BRIGHTNESS_LIGHT);
  engine.brightness = Brightness::dark;
  EXPECT_EQ(api.platform_brightness(self), JW_BRIGHTNESS_DARK);
}

TEST_F(EngineApiTest, AssetsAreFoundOnlyInsideTheAssetFolder) {
  // No asset folder: even a file in the current folder is no asset.
  const std::filesystem::path probe = std::filesystem::current_path() / "jw-asset-probe.txt";
  std::ofstream(probe) << "here";
  EXPECT_EQ(api.find_asset(self, "jw-asset-probe.txt", appendTo, &got), JW_ERROR_NOT_FOUND);
  std::filesystem::remove(probe);

  const test::TempFolder temp("jw-abi-assets");
  const std::filesystem::path& folder = temp.path();
  std::filesystem::create_directories(folder / "fonts");
  std::ofstream(folder / "fonts" / "Roboto-Regular.ttf") << "font";
  std::ofstream(folder / "secret.txt") << "outside";
  // The asset folder is fonts, so secret.txt sits one level above it and must stay out of reach.
  engine.assetFolder = AssetFolder(folder / "fonts");

  struct Case {
    const char* name;
    JwResult result;
  };
  // Parent steps with either separator and absolute names in POSIX or drive form are invalid
  // arguments; a well-formed name with no file is only not found.
  const Case cases[] = {
      {"Roboto-Regular.ttf", JW_OK},
      {"Roboto-Bold.ttf", JW_ERROR_NOT_FOUND},
      {"", JW_ERROR_INVALID_ARGUMENT},
      {"../secret.txt", JW_ERROR_INVALID_ARGUMENT},
      {"sub\\..\\..\\secret.txt", JW_ERROR_INVALID_ARGUMENT},
      {"/etc/hosts", JW_ERROR_INVALID_ARGUMENT},
      {"C:\\Windows\\win.ini", JW_ERROR_INVALID_ARGUMENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    got.clear();
    EXPECT_EQ(api.find_asset(self, c.name, appendTo, &got), c.result);
    // The sink is called only on success, once.
    EXPECT_EQ(got.size(), c.result == JW_OK ? 1u : 0u);
  }
  api.find_asset(self, "Roboto-Regular.ttf", appendTo, &got);
  // The delivered bytes are read as a UTF-8 path through std::u8string, so a non-ASCII folder name
  // still opens.
  std::ifstream found(std::filesystem::path(std::u8string(got[0].begin(), got[0].end())));
  std::string content;
  found >> content;
  EXPECT_EQ(content, "font");
}

// An application built into the program, with only some callbacks.
struct InProcessApp {
  // State is static because entry is a plain function pointer with no user argument; events must
  // be set before a session runs the callbacks.
  static inline std::vector<std::string>* events = nullptr;
  static inline JwResult result = JW_OK;

  static JwResult entry(const JwEngineApi*, JwAppCallbacks* callbacks) {
    callbacks->version = JW_APP_CALLBACKS_VERSION;
    callbacks->size = sizeof(JwAppCallbacks);
    callbacks->run = [](void*) { events->push_back("run"); };
    callbacks->key_event = [](void*, const JwKeyEvent* key) -> std::uint32_t {
      events->push_back("key " + std::to_string(key->key));
      // Only enter counts as handled, which keyEvent reports as true.
      return key->key == JW_KEY_ENTER;
    };
    callbacks->characters = [](void*, const char* text, std::size_t size) {
      events->push_back("chars " + std::string(text, size));
    };
    return result;
  }
};

TEST_F(EngineApiTest, SessionDeliversToTheCallbacksTheAppSet) {
  InProcessApp::events = &got;
  auto session = AppSession::bind(InProcessApp::entry, api);
  // Called twice, yet the expected events hold a single run.
  session->run();
  session->run();
  JwKeyEvent enter{
      JW_KEY_EVENT_VERSION, sizeof(JwKeyEvent), JW_KEY_EVENT_DOWN, JW_KEY_ENTER, 0, 0, 0};
  JwKeyEvent letter = enter;
  // 'a' is 97, the value the expected "key 97" event shows.
  letter.key = 'a';
  EXPECT_TRUE(session->keyEvent(enter));
  EXPECT_FALSE(session->keyEvent(letter));
  session->characters("a");
  // Left out by the application: nothing happens.
  session->beginFrame(0);
  session->pointerEvent(JwPointerEvent{});
  EXPECT_FALSE(session->closeRequested());
  session.reset();
  EXPECT_THAT(got, ElementsAre("run", "key " + std::to_string(JW_KEY_ENTER), "key 97", "chars a"));

  InProcessApp::result = JW_ERROR_FAILED;
  try {
    AppSession::bind(InProcessApp::entry, api);
    ADD_FAILURE() << "bound";
  } catch (const ModuleError& error) {
    // The message carries the entry's numeric result, 4 for JW_ERROR_FAILED here.
    EXPECT_STREQ(error.what(), "app module entry jw_app_main failed with code 4");
  }
  // The static result outlives this test, so it is put back for any later bind.
  InProcessApp::result = JW_OK;
}

}  // namespace
}  // namespace jw::engine
