/*
 * Tests the headless engine through the recording test app. Input is queued and delivered from the
 * run loop in order, and frames come on a virtual clock spaced 16,667 µs apart. Window metrics and
 * brightness are announced once per change, and submitted display lists are rasterized with damage
 * clipping and written as PNG. The close handshake closes when the app answers, after
 * JW_CLOSE_TIMEOUT_US, or at once when the app cannot be asked. The fixture starts the app in its
 * constructor and clears the log, so each test sees only what it caused.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/async/errors.h"
#include "platform/engine/headless/headless_engine.h"
#include "platform/engine/raster/png.h"
#include "tests/platform/engine/abi/temp_folder.h"
#include "tests/platform/engine/headless/recording_app.h"

namespace jw::engine {
namespace {

using ::testing::ElementsAre;

constexpr std::uint32_t blue = 0xFF0000FF;
constexpr std::uint32_t red = 0xFFFF0000;

raster::DisplayList filled(std::uint32_t color) {
  raster::DisplayList list;
  list.fillRect(raster::Rect::fromXYWH(0, 0, 10000, 10000), raster::Color{color});
  return list;
}

class HeadlessEngineTest : public ::testing::Test {
 protected:
  explicit HeadlessEngineTest(HeadlessOptions options = small()) : engine(std::move(options)) {
    engine.runApp(test::RecordingApp::entry);
    app.log.clear();
  }

  // A 40 × 30 logical window, which the pixel loops and PNG size checks below depend on.
  static HeadlessOptions small() {
    HeadlessOptions options;
    options.logicalWidth = 40;
    options.logicalHeight = 30;
    return options;
  }

  test::RecordingApp app;
  HeadlessEngine engine;
};

TEST_F(HeadlessEngineTest, InjectedInputReachesTheCallbacksInOrder) {
  JwPointerEvent down{};
  down.kind = JW_POINTER_DOWN;
  down.x = 12;
  down.y = 7;
  down.buttons = JW_BUTTON_PRIMARY;
  JwPointerEvent up = down;
  up.kind = JW_POINTER_UP;
  up.buttons = 0;

  engine.sendPointer(down);
  engine.sendKey(JW_KEY_EVENT_DOWN, 'a', JW_MODIFIER_SHIFT);
  engine.sendComposition("\xE3\x81\x8B", 3);
  engine.sendCharacters("\xE3\x81\x8B");
  engine.sendPointer(up);
  // Delivered from the loop, as a window would.
  EXPECT_TRUE(app.log.empty());

  engine.runLoop().runUntilIdle();
  // Kinds and keys appear as numbers: down is 0 and up is 2, 'a' is 97, and shift is modifier 1.
  EXPECT_THAT(app.log, ElementsAre("pointer 0 12,7 buttons 1", "key 0 97 mods 1",
                                   "compose \xE3\x81\x8B at 3", "chars \xE3\x81\x8B",
                                   "pointer 2 12,7 buttons 0"));
}

TEST_F(HeadlessEngineTest, FramesComeOnTheVirtualClock) {
  EXPECT_FALSE(engine.pumpFrame());
  app.requestFrame();
  app.requestFrame();
  // Read right after the requests, so the first frame's time is measured from here.
  const std::int64_t requestedAt = app.api->now_us(app.api->engine);
  EXPECT_TRUE(engine.pumpFrame());
  EXPECT_THAT(app.log, ElementsAre("frame"));

  // An animation: each frame asks for the next.
  int more = 2;
  app.onFrame = [&] {
    if (more-- > 0) {
      app.requestFrame();
    }
  };
  app.requestFrame();
  // Runs until pumpFrame reports no frame to draw: this request and the two made from onFrame give
  // three frames, four with the one above.
  while (engine.pumpFrame()) {
  }
  ASSERT_EQ(app.frameTimes.size(), 4u);
  // Each frame is one 16,667 µs step after the one before, and the clock is left at the last
  // frame's time.
  EXPECT_EQ(app.frameTimes[0] - requestedAt, 16'667);
  for (std::size_t i = 1; i < app.frameTimes.size(); ++i) {
    EXPECT_EQ(app.frameTimes[i] - app.frameTimes[i - 1], 16'667);
  }
  EXPECT_EQ(app.api->now_us(app.api->engine), app.frameTimes.back());
}

TEST_F(HeadlessEngineTest, ForcedRedrawAndFontReloadReachTheApp) {
  // forceRedraw gives the app a frame without a request of its own, and that frame comes only with
  // pumpFrame; reloadFonts is delivered through the loop.
  engine.forceRedraw();
  engine.reloadFonts();
  engine.runLoop().runUntilIdle();
  EXPECT_THAT(app.log, ElementsAre("fonts"));
  engine.pumpFrame();
  EXPECT_THAT(app.log, ElementsAre("fonts", "frame"));
}

TEST_F(HeadlessEngineTest, WindowSizeFollowsTheDevicePixelRatio) {
  struct Case {
    double ratio;
    int width;
    int height;
  };
  // 101 × 1.25 = 126.25 and 51 × 1.5 = 76.5: truncated, as the window system does.
  const Case cases[] = {{1.0, 101, 51}, {1.25, 126, 63}, {1.5, 151, 76}, {2.0, 202, 102}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ratio);
    app.log.clear();
    engine.setWindowSize(101, 51, c.ratio);
    engine.runLoop().runUntilIdle();
    const std::string expected =
        "metrics " + std::to_string(c.width) + "x" + std::to_string(c.height);
    EXPECT_THAT(app.log, ElementsAre(expected));
    JwWindowMetrics metrics{};
    metrics.size = sizeof metrics;
    app.api->get_window_metrics(app.api->engine, &metrics);
    EXPECT_EQ(metrics.device_pixel_ratio, c.ratio);
    EXPECT_EQ(engine.frame().width(), c.width);
    EXPECT_EQ(engine.frame().height(), c.height);
  }
  app.log.clear();
  // Setting the size and ratio already in effect sends no metrics message.
  engine.setWindowSize(101, 51, 2.0);
  engine.runLoop().runUntilIdle();
  EXPECT_TRUE(app.log.empty());
  // A device pixel ratio of zero is refused.
  EXPECT_THROW(engine.setWindowSize(10, 10, 0), std::invalid_argument);
}

TEST_F(HeadlessEngineTest, BrightnessChangesAreAnnouncedOnce) {
  EXPECT_EQ(app.api->platform_brightness(app.api->engine), JW_BRIGHTNESS_LIGHT);
  // The second call with the same value announces nothing, so the log holds one change, with dark
  // logged as 1.
  engine.setBrightness(Brightness::dark);
  engine.setBrightness(Brightness::dark);
  engine.runLoop().runUntilIdle();
  EXPECT_THAT(app.log, ElementsAre("brightness 1"));
  EXPECT_EQ(app.api->platform_brightness(app.api->engine), JW_BRIGHTNESS_DARK);
}

TEST_F(HeadlessEngineTest, ASubmittedFrameIsWrittenAsPng) {
  raster::DisplayList list = filled(blue);
  // A translucent rectangle over the blue fill; its pixel at 11,6 is blended rather than blue, and
  // the PNG must keep it as the engine drew it.
  list.fillRect(raster::Rect::fromXYWH(10, 5, 4, 3), raster::Color{0x80FF0000});
  ASSERT_EQ(app.submit(list), JW_OK);
  EXPECT_EQ(engine.framesDrawn(), 1);

  const test::TempFolder folder("jw-headless-png");
  const std::filesystem::path file = folder.path() / "frame.png";
  ASSERT_TRUE(engine.writePng(file));
  const std::optional<raster::Bitmap> read = raster::readPng(file);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->width(), 40);
  EXPECT_EQ(read->height(), 30);
  EXPECT_EQ(read->pixel(0, 0), blue);
  EXPECT_EQ(read->pixel(11, 6), engine.frame().pixel(11, 6));
  EXPECT_NE(read->pixel(11, 6), blue);
}

TEST_F(HeadlessEngineTest, APartialRepaintLeavesPixelsOutsideTheDamage) {
  ASSERT_EQ(app.submit(filled(blue)), JW_OK);
  // The rectangle runs from 10,5 up to but not including 20,15, as the inside test below reads it,
  // so only that 10 × 10 block turns red.
  const JwIntRect damage{10, 5, 20, 15};
  ASSERT_EQ(app.submit(filled(red), &damage), JW_OK);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      const bool inside = x >= 10 && x < 20 && y >= 5 && y < 15;
      ASSERT_EQ(engine.frame().pixel(x, y), inside ? red : blue) << x << "," << y;
    }
  }
  // Damage reaching past the window is cut to it.
  const JwIntRect beyond{30, 20, 500, 500};
  // Only the window's corner from 30,20 to 40,30 is repainted, and the earlier red block is kept.
  ASSERT_EQ(app.submit(filled(blue), &beyond), JW_OK);
  EXPECT_EQ(engine.frame().pixel(39, 29), blue);
  EXPECT_EQ(engine.frame().pixel(15, 10), red);
}

TEST_F(HeadlessEngineTest, TheFirstFrameAfterAResizeIsDrawnWhole) {
  ASSERT_EQ(app.submit(filled(blue)), JW_OK);
  engine.setWindowSize(50, 40, 1.0);
  const JwIntRect damage{0, 0, 5, 5};
  // Although the damage covers only 5 × 5, the whole 50 × 40 frame is redrawn after the resize, so
  // the far corner is red.
  ASSERT_EQ(app.submit(filled(red), &damage), JW_OK);
  EXPECT_EQ(engine.frame().pixel(49, 39), red);
}

TEST_F(HeadlessEngineTest, AListThatDoesNotDecodeLeavesTheFrame) {
  ASSERT_EQ(app.submit(filled(blue)), JW_OK);
  const std::uint8_t garbage[] = {'J', 'W', 'D', 'L', 0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3};
  // Bytes that do not decode are refused with JW_ERROR_INVALID_ARGUMENT, and neither the drawn
  // count nor the pixels change.
  EXPECT_EQ(app.api->submit_frame(app.api->engine, garbage, sizeof garbage, nullptr),
            JW_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(engine.framesDrawn(), 1);
  EXPECT_EQ(engine.frame().pixel(0, 0), blue);
}

TEST_F(HeadlessEngineTest, TheAppAnswersACloseRequest) {
  using std::chrono::milliseconds;
  struct Case {
    const char* name;
    std::optional<milliseconds> answerAfter;  // none: the app never answers
    milliseconds closedAfter;
  };
  const milliseconds limit =
      std::chrono::duration_cast<milliseconds>(std::chrono::microseconds(JW_CLOSE_TIMEOUT_US));
  const Case cases[] = {
      {"at once", milliseconds(0), milliseconds(0)},
      {"after its save", milliseconds(1200), milliseconds(1200)},
      {"never", std::nullopt, limit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh app and engine per case, hiding the fixture's, so each log starts with run.
    test::RecordingApp app;
    HeadlessEngine engine(small());
    engine.runApp(test::RecordingApp::entry);
    app.onCloseRequested = [&] {
      if (c.answerAfter) {
        // The app answers after a delay through a timer on the engine's loop; a zero delay fires
        // on the loop's next turn, so the runUntilIdle below closes the window.
        engine.loop().startTimer(*c.answerAfter, [&] { app.closeWindow(); });
      }
    };
    const async::TimePoint start = engine.runLoop().now();
    engine.requestClose();
    engine.runLoop().runUntilIdle();
    EXPECT_EQ(engine.windowClosed(), c.closedAfter == milliseconds(0));
    if (c.closedAfter > milliseconds(0)) {
      // One millisecond before the expected close, the request is still pending and the window
      // still open.
      engine.runLoop().advance(c.closedAfter - milliseconds(1));
      EXPECT_TRUE(engine.closeRequestPending());
      EXPECT_FALSE(engine.windowClosed());
      engine.runLoop().advance(milliseconds(1));
    }
    EXPECT_TRUE(engine.windowClosed());
    EXPECT_FALSE(engine.closeRequestPending());
    EXPECT_LE(engine.runLoop().now() - start, limit);
    EXPECT_THAT(app.log, ElementsAre("run", "close requested"));
  }
}

TEST_F(HeadlessEngineTest, ARequestWhileOneIsPendingIsNotDelivered) {
  engine.requestClose();
  // A second request while the first is unanswered delivers no second callback.
  engine.requestClose();
  engine.runLoop().runUntilIdle();
  EXPECT_THAT(app.log, ElementsAre("close requested"));
  // The app may close from within the callback; closing happens on a later turn of the loop.
  app.onCloseRequested = [&] { app.closeWindow(); };
  app.closeWindow();
  EXPECT_FALSE(engine.windowClosed());
  engine.runLoop().runUntilIdle();
  EXPECT_TRUE(engine.windowClosed());
  // Once the window is closed, a new request delivers nothing, even past the timeout.
  engine.requestClose();
  engine.runLoop().advance(std::chrono::microseconds(JW_CLOSE_TIMEOUT_US));
  EXPECT_THAT(app.log, ElementsAre("close requested"));
}

TEST_F(HeadlessEngineTest, AnAppThatKeepsTheWindowOpenIsAskedAgainNextTime) {
  app.onCloseRequested = [&] {
    engine.loop().startTimer(std::chrono::milliseconds(300), [&] { app.keepWindowOpen(); });
  };
  engine.requestClose();
  engine.runLoop().advance(std::chrono::milliseconds(300));
  // keepWindowOpen answers the request, so it is no longer pending and the timeout never closes
  // the window.
  EXPECT_FALSE(engine.closeRequestPending());
  engine.runLoop().advance(std::chrono::microseconds(2 * JW_CLOSE_TIMEOUT_US));
  EXPECT_FALSE(engine.windowClosed());
  app.keepWindowOpen();  // without a pending request
  app.onCloseRequested = [&] { app.closeWindow(); };
  // The next request is delivered again, and this time the app closes.
  engine.requestClose();
  engine.runLoop().runUntilIdle();
  EXPECT_TRUE(engine.windowClosed());
  EXPECT_THAT(app.log, ElementsAre("close requested", "close requested"));
}

TEST(HeadlessCloseTest, AnAppThatCannotBeAskedIsClosedAtOnce) {
  // A callbacks table of version 1 has no close callback; so has no app at all.
  for (const bool withApp : {true, false}) {
    SCOPED_TRACE(withApp);
    test::RecordingApp app;
    app.tableVersion = 1;
    HeadlessOptions options;
    options.logicalWidth = 40;
    options.logicalHeight = 30;
    HeadlessEngine engine(options);
    if (withApp) {
      engine.runApp(test::RecordingApp::entry);
    }
    engine.requestClose();
    engine.runLoop().runUntilIdle();
    EXPECT_TRUE(engine.windowClosed());
    // With the app, only its run is logged: no close callback reaches it.
    EXPECT_EQ(app.log, withApp ? std::vector<std::string>{"run"} : std::vector<std::string>{});
  }
}

TEST_F(HeadlessEngineTest, StoppingTheAppEndsDelivery) {
  // Characters queued before stopApp are never delivered; only stop is logged.
  engine.sendCharacters("late");
  engine.stopApp();
  engine.runLoop().runUntilIdle();
  EXPECT_THAT(app.log, ElementsAre("stop"));
  // Starting an app again after stopping, once or twice, must throw StateError.
  EXPECT_THROW(
      {
        engine.runApp(test::RecordingApp::entry);
        engine.runApp(test::RecordingApp::entry);
      },
      async::StateError);
}

std::shared_ptr<const text::TextResources> sharedResources() {
  // A function-local static loads the data once, and every test shares the same resources.
  static const auto loaded = text::TextResources::load(JW_TEST_DATA_DIR);
  return loaded;
}

class HeadlessEngineWithDataTest : public HeadlessEngineTest {
 protected:
  HeadlessEngineWithDataTest() : HeadlessEngineTest(withData()) {}

  static HeadlessOptions withData() {
    HeadlessOptions options = small();
    options.logicalWidth = 120;
    options.dataFolder = JW_TEST_DATA_DIR;
    options.textResources = sharedResources();
    // One entry argument, which the engine hands to the app's table as argument_count and
    // arguments.
    options.arguments = {"--flag"};
    return options;
  }
};

TEST_F(HeadlessEngineWithDataTest, ParagraphsAreDrawnByTheirHandle) {
  JwTextStyle style{};
  style.version = JW_TEXT_STYLE_VERSION;
  style.size = sizeof style;
  style.color = 0xFF000000;
  style.font_size = 20;
  const JwTextSpan span{"Jotwell", 7, &style};
  const JwEngineApi& api = *app.api;
  const std::uint64_t paragraph =
      api.create_paragraph(api.engine, nullptr, &span, 1, std::numeric_limits<double>::infinity());
  ASSERT_NE(paragraph, 0u);

  raster::DisplayList list = filled(0xFFFFFFFF);
  list.drawParagraph(paragraph, {2, 2});
  ASSERT_EQ(app.submit(list), JW_OK);
  int dark = 0;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 120; ++x) {
      // Counts pixels whose lowest byte is below 0x80; the white fill's is 0xFF, so only drawn
      // text counts.
      dark += (engine.frame().pixel(x, y) & 0xFF) < 0x80 ? 1 : 0;
    }
  }
  EXPECT_GT(dark, 40);
}

TEST_F(HeadlessEngineWithDataTest, AssetsAndArgumentsComeFromTheProject) {
  const JwEngineApi& api = *app.api;
  ASSERT_EQ(api.argument_count, 1u);
  EXPECT_STREQ(api.arguments[0], "--flag");
  std::string path;
  // The found path arrives through a callback; keep copies its bytes into the string passed as
  // user.
  const auto keep = [](void* user, const std::uint8_t* data, std::size_t size) {
    static_cast<std::string*>(user)->assign(reinterpret_cast<const char*>(data), size);
  };
  ASSERT_EQ(api.find_asset(api.engine, "fonts/Roboto-Regular.ttf", keep, &path), JW_OK);
  // Compared with equivalent rather than equality, so differing spellings of the same file still
  // match.
  EXPECT_TRUE(std::filesystem::equivalent(
      std::filesystem::path(std::u8string(path.begin(), path.end())),
      std::filesystem::path(JW_TEST_DATA_DIR) / "assets" / "fonts" / "Roboto-Regular.ttf"));
}

}  // namespace
}  // namespace jw::engine
