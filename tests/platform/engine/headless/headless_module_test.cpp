/*
 * Runs the test module in a headless engine and checks what the module sends to its native message
 * handlers and the frame it draws. The "test/hello" handler records the greeting and answers with
 * a green display list. The "test/log" handler records its messages and sends an empty reply. The
 * second test shows that a failed load throws ModuleError and leaves the engine able to load a
 * module afterwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/abi/module_error.h"
#include "platform/engine/headless/headless_engine.h"
#include "platform/engine/raster/display_list.h"
#include "tests/platform/engine/abi/test_module.h"

namespace jw::engine {
namespace {

using ::testing::ElementsAre;

// The test module, loaded by the headless engine: the frame it submits is the display list the
// native side answers its greeting with.
TEST(HeadlessModuleTest, AModuleDrawsThroughTheEngine) {
  HeadlessOptions options;
  options.logicalWidth = 64;
  options.logicalHeight = 48;
  // 64 x 1.25 = 80 and 48 x 1.25 = 60, the size the greeting reports and the size of the green
  // rect.
  options.devicePixelRatio = 1.25;
  options.arguments = {"one", "two"};
  HeadlessEngine engine(options);

  std::vector<std::string> heard;
  raster::DisplayList green;
  green.fillRect(raster::Rect::fromXYWH(0, 0, 80, 60), raster::Color{0xFF00FF00});
  engine.nativeMessenger().setHandler("test/hello",
                                      [&](channels::Bytes message, channels::BinaryReply reply) {
                                        heard.emplace_back(message.begin(), message.end());
                                        reply({green.bytes().begin(), green.bytes().end()});
                                      });
  engine.nativeMessenger().setHandler("test/log",
                                      [&](channels::Bytes message, channels::BinaryReply reply) {
                                        heard.emplace_back(message.begin(), message.end());
                                        reply({});
                                      });

  engine.runModule(test::testModulePath());
  // The checks run only after the loop is idle, so every queued message and frame has been
  // handled.
  engine.runLoop().runUntilIdle();
  ASSERT_THAT(heard, ElementsAre("one,two 80x60@1.25"));
  EXPECT_EQ(engine.framesDrawn(), 1);
  EXPECT_EQ(engine.frame().pixel(0, 0), 0xFF00FF00u);
  // The far corner of the 80x60 frame being green shows that the rect covered the whole frame.
  EXPECT_EQ(engine.frame().pixel(79, 59), 0xFF00FF00u);

  engine.stopApp();
  engine.runLoop().runUntilIdle();
  EXPECT_THAT(heard, ElementsAre("one,two 80x60@1.25", "stopped"));
}

TEST(HeadlessModuleTest, AMissingModuleLeavesTheEngineWithoutApp) {
  HeadlessEngine engine;
  EXPECT_THROW(engine.runModule(test::testModulePath() + ".missing"), ModuleError);
  // Nothing runs, and another application may still start.
  EXPECT_NO_THROW(engine.runModule(test::testModulePath()));
}

}  // namespace
}  // namespace jw::engine
