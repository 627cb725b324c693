#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/run_loop.h"
#include "platform/engine/abi/app_session.h"
#include "platform/engine/abi/close_request.h"
#include "platform/engine/abi/engine.h"
#include "platform/engine/abi/engine_api.h"
#include "platform/engine/abi/frame_surface.h"
#include "platform/engine/channels/in_process_messenger.h"
#include "platform/engine/headless/frame_scheduler.h"

namespace jw::engine {

struct HeadlessOptions {
  // The engine's data folder: fonts and Unicode data for text, and "assets" inside it.
  std::filesystem::path dataFolder;
  // Already loaded text resources (tests share one set); loaded from dataFolder when null and
  // dataFolder is set.
  std::shared_ptr<const text::TextResources> textResources;
  std::vector<std::string> arguments;
  int logicalWidth = 1280;
  int logicalHeight = 720;
  double devicePixelRatio = 1.0;
  Brightness brightness = Brightness::light;
};

// The engine without a window, for tests and the gallery: frames go into an in-memory BGRA
// buffer exactly as they would go to the screen; input, window metrics and brightness come from
// the test; time is a virtual clock that moves only when the test moves it, frames falling at
// 60 per second on it.
//
// Input is delivered the way a window delivers it: each event is a task on the loop, so it
// reaches the application when the loop runs, in the order sent.
class HeadlessEngine final : public Engine {
 public:
  // 60 frames per second, rounded to whole microseconds so that frame times in microseconds
  // are exact.
  static constexpr async::Duration frameInterval = std::chrono::microseconds(16'667);

  explicit HeadlessEngine(HeadlessOptions options = {});
  ~HeadlessEngine() override;

  // Starts an application linked into the program, or one from a module (UTF-8 path; the
  // default entry when `entryName` is empty). Throws ModuleError when it cannot start, and
  // StateError when an application already runs.
  void runApp(JwAppEntry entry);
  void runModule(const std::string& path, const std::string& entryName = {});
  // Tells the application to stop and unloads it; the engine stays usable.
  void stopApp();

  async::RunLoop& runLoop() { return loop_; }
  // Moves the clock to the requested frame and runs it with everything due before; false when
  // no frame is requested.
  bool pumpFrame();
  const JwEngineApi& api() const { return table_.api(); }
  // The native side of the channels: what plugins and tests answer or send on.
  channels::Messenger& nativeMessenger() { return messenger_.nativeSide(); }

  // Input. Times are the clock's when sent; positions physical pixels.
  void sendPointer(JwPointerEvent event);
  void sendKey(std::uint32_t kind, std::uint32_t key, std::uint32_t modifiers = 0,
               std::uint32_t scanCode = 0);
  void sendCharacters(std::string text);
  void sendComposition(std::string text, std::size_t cursor);

  // The window: physical size is the logical size times the ratio, truncated as the window
  // system truncates it. The application hears of a change.
  void setWindowSize(int logicalWidth, int logicalHeight, double devicePixelRatio);
  void setBrightness(Brightness brightness);
  // The fonts of the system changed.
  void reloadFonts();
  // Asks the application for a frame, as an uncovered window does.
  void forceRedraw();
  // The user asks to close the window, as its close button does: the application is told and
  // answers with close_window (or keep_window_open); without an answer within JW_CLOSE_TIMEOUT_US
  // of the clock, or without an application that takes close requests, the window closes anyway.
  void requestClose();
  bool closeRequestPending() const { return close_.pending(); }
  // The window closed: it draws on, but a program would now end.
  bool windowClosed() const { return close_.closed(); }

  // The last frame drawn, of the window's physical size.
  const raster::Bitmap& frame() const { return surface_.pixels(); }
  int framesDrawn() const { return surface_.framesDrawn(); }
  bool writePng(const std::filesystem::path& file) const;
  CursorKind cursor() const { return cursor_; }
  std::optional<raster::IRect> textInputRect() const { return textInputRect_; }

  // Engine
  async::EventLoop& loop() override { return loop_; }
  const std::vector<std::string>& entryArguments() const override { return arguments_; }
  void requestFrame() override { frames_.request(); }
  void submitFrame(std::span<const std::uint8_t> displayList,
                   std::optional<raster::IRect> damage) override;
  text::ParagraphRegistry& paragraphs() override { return paragraphs_; }
  std::shared_ptr<const text::TextResources> textResources() const override {
    return textResources_;
  }
  channels::Messenger& appMessenger() override { return messenger_.appSide(); }
  std::optional<std::string> clipboardText() const override { return clipboard_; }
  void setClipboardText(std::string text) override { clipboard_ = std::move(text); }
  void setCursor(CursorKind cursor) override { cursor_ = cursor; }
  void setTextInputRect(std::optional<raster::IRect> rect) override { textInputRect_ = rect; }
  WindowMetrics windowMetrics() const override { return metrics_; }
  Brightness platformBrightness() const override { return brightness_; }
  const AssetFolder& assets() const override { return assets_; }
  void closeWindow() override { close_.answer(); }
  void keepWindowOpen() override { close_.decline(); }

 private:
  void start(std::unique_ptr<AppSession> app);
  // Runs `deliver` on the application from a task, if one still runs by then.
  template <class Deliver>
  void deliverLater(Deliver deliver);

  async::RunLoop loop_{async::RunLoop::ClockKind::virtualTime};
  std::vector<std::string> arguments_;
  AssetFolder assets_;
  std::shared_ptr<const text::TextResources> textResources_;
  text::ParagraphRegistry paragraphs_;
  channels::InProcessMessenger messenger_{loop_};
  FrameScheduler frames_;
  WindowMetrics metrics_;
  Brightness brightness_;
  FrameSurface surface_;
  std::optional<std::string> clipboard_;
  CursorKind cursor_ = CursorKind::basic;
  std::optional<raster::IRect> textInputRect_;
  CloseRequest close_;
  EngineApiTable table_{*this};
  std::unique_ptr<AppSession> app_;
};

}  // namespace jw::engine
