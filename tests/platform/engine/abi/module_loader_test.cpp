/*
 * Tests load a separately built test module with AppSession::load and drive it through the same
 * engine table used for in-process apps. The fixture registers native handlers for "test/hello"
 * and "test/log" that record each message; the hello reply supplies the bytes the module then
 * submits as its frame. Module work is posted to the engine's run loop, so tests drain it with
 * runUntilIdle before checking. Load failures surface as ModuleError, whose messages are compared
 * exactly or by prefix.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/abi/app_session.h"
#include "platform/engine/abi/engine_api.h"
#include "platform/engine/abi/module_error.h"
#include "tests/platform/engine/abi/recording_engine.h"
#include "tests/platform/engine/abi/temp_folder.h"
#include "tests/platform/engine/abi/test_module.h"

namespace jw::engine {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;

using test::fromUtf8;
using test::programFolder;
using test::toUtf8;

std::string modulePath() {
  return test::testModulePath();
}

std::string text(const channels::Bytes& bytes) {
  return {bytes.begin(), bytes.end()};
}
channels::Bytes bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

class ModuleLoaderTest : public ::testing::Test {
 protected:
  ModuleLoaderTest() {
    engine.nativeMessenger().setHandler(
        "test/hello", [this](channels::Bytes message, channels::BinaryReply reply) {
          hellos.push_back(text(message));
          reply(bytes("frame-bytes"));
        });
    engine.nativeMessenger().setHandler(
        "test/log", [this](channels::Bytes message, channels::BinaryReply reply) {
          logs.push_back(text(message));
          reply({});
        });
  }

  test::RecordingEngine engine{{"alpha", "b\xC3\xA9ta"}};
  EngineApiTable table{engine};
  std::vector<std::string> hellos;
  std::vector<std::string> logs;
};

TEST_F(ModuleLoaderTest, RunsTheModuleThroughTheEngineTable) {
  // An empty entry name loads a working session here, just as JW_APP_ENTRY_NAME does in the
  // non-ASCII folder test.
  auto session = AppSession::load(modulePath(), "", table.api());
  EXPECT_EQ(session->version(), JW_APP_CALLBACKS_VERSION);
  session->run();
  // The module posted its work instead of doing it inside run.
  EXPECT_TRUE(hellos.empty());

  engine.runLoop().runUntilIdle();
  EXPECT_THAT(hellos, ElementsAre("alpha,b\xC3\xA9ta 1600x900@1.25"));
  ASSERT_EQ(engine.frames.size(), 1u);
  // The hello reply became the display list of the single frame, submitted with no damage rect.
  EXPECT_EQ(text(channels::Bytes(engine.frames[0].displayList)), "frame-bytes");
  EXPECT_FALSE(engine.frames[0].damage.has_value());

  // Destroying the session makes the module log "stopped", which only arrives after draining.
  session.reset();
  engine.runLoop().runUntilIdle();
  EXPECT_THAT(logs, ElementsAre("stopped"));
}

TEST_F(ModuleLoaderTest, LoadsFromAFolderWithANonAsciiName) {
  const test::TempFolder folder(
      fromUtf8("jw m\xC3\xB3"
               "dulo \xE2\x9C\x93"));
  const std::filesystem::path copy = folder.path() / JW_TEST_MODULE_FILE;
  std::filesystem::copy_file(modulePath(), copy);
  auto session = AppSession::load(toUtf8(copy), JW_APP_ENTRY_NAME, table.api());
  session->run();
  engine.runLoop().runUntilIdle();
  EXPECT_EQ(hellos.size(), 1u);
}

TEST_F(ModuleLoaderTest, RefusesWithAClearError) {
  const std::string missing = toUtf8(programFolder() / "no-such-module.so");
  struct Case {
    std::string path;
    std::string entry;
    std::string error;
  };
  // One missing file, one missing symbol and two version mismatches in each direction; every
  // message must match word for word.
  const std::vector<Case> cases = {
      {missing, "", "module not found: " + missing},
      {modulePath(), "jw_no_such_entry", "entry not found: jw_no_such_entry"},
      {modulePath(), "jw_app_main_future",
       "app module callbacks version 3 is not supported (this engine knows versions 1 to 2)"},
      {modulePath(), "jw_app_main_needs_newer_engine",
       "app module does not support engine table version 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    try {
      AppSession::load(c.path, c.entry, table.api());
      ADD_FAILURE() << "loaded";
    } catch (const ModuleError& error) {
      EXPECT_EQ(std::string(error.what()), c.error);
    }
  }
  // No failed load may leave work posted on the run loop.
  engine.runLoop().runUntilIdle();
  EXPECT_TRUE(hellos.empty());
  EXPECT_TRUE(logs.empty());
}

TEST_F(ModuleLoaderTest, AFileThatIsNoModuleIsNotLoaded) {
  const test::TempFolder folder("jw-not-a-module");
  const std::filesystem::path file = folder.path() / "app.so";
  std::ofstream(file) << "plain text";
  try {
    AppSession::load(toUtf8(file), "", table.api());
    ADD_FAILURE() << "loaded";
  } catch (const ModuleError& error) {
    // The loader's own reason follows the path and varies, so only the prefix is checked.
    EXPECT_THAT(error.what(), StartsWith("module could not be loaded: " + toUtf8(file) + ": "));
  }
}

}  // namespace
}  // namespace jw::engine
