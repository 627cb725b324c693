#pragma once

#include "platform/engine/win32/windows_api.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/abi/app_session.h"
#include "platform/engine/abi/close_request.h"
#include "platform/engine/abi/engine.h"
#include "platform/engine/abi/engine_api.h"
#include "platform/engine/abi/frame_surface.h"
#include "platform/engine/channels/in_process_messenger.h"
#include "platform/engine/headless/frame_scheduler.h"
#include "platform/engine/win32/engine_view.h"
#include "platform/engine/win32/plugin_registrar.h"
#include "platform/engine/win32/view_delegate.h"
#include "platform/engine/win32/window_loop.h"

namespace jw::engine::win32 {

// What the engine is made from: the project's paths, made absolute.
struct ProjectFiles {
  std::filesystem::path assets;
  std::filesystem::path icuData;
  std::filesystem::path appModule;
  std::string entryPoint;
  std::vector<std::string> arguments;
};

// The engine in a window: the application module runs on the window thread's loop, its frames
// are drawn as the headless engine draws them and shown in the view, the view's input goes to
// it, and the native plugins reach it through their registrars. Frames are asked of the
// application only while it requests them, at the display's rate. Lives on the window thread.
class WindowsEngine final : public Engine, private ViewDelegate {
 public:
  // Loads the text resources and the application module and starts the application. Throws
  // ModuleError or std::runtime_error when either cannot be loaded.
  WindowsEngine(const ProjectFiles& files, WindowLoop& loop, EngineView& view);
  // Stops the application, then tells the plugins.
  ~WindowsEngine() override;

  void forceRedraw() { frames_.request(); }
  void reloadFonts();
  // Replaces a callback not yet run; it runs once, after the next frame has been shown.
  void setNextFrameCallback(std::function<void()> callback);
  PluginRegistrar& registrarFor(const std::string& pluginName);
  // The top-level window's messages the engine cares about: true when it handled the message.
  bool topLevelMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result);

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
  std::optional<std::string> clipboardText() const override;
  void setClipboardText(std::string text) override;
  void setCursor(CursorKind cursor) override { view_.setCursor(cursor); }
  void setTextInputRect(std::optional<raster::IRect> rect) override;
  WindowMetrics windowMetrics() const override { return metrics_; }
  Brightness platformBrightness() const override { return brightness_; }
  const AssetFolder& assets() const override { return assets_; }
  void closeWindow() override { close_.answer(); }
  void keepWindowOpen() override { close_.decline(); }

 private:
  // ViewDelegate
  void viewResized(int width, int height) override;
  void pointerEvent(const JwPointerEvent& event) override;
  bool keyEvent(const JwKeyEvent& event) override;
  void characters(std::string text) override;
  void composition(std::string text, std::size_t cursor) override;
  std::int64_t nowMicros() const override;

  // Tells the application of new metrics once the loop runs, however many changes came first.
  void updateMetrics(unsigned dpi);
  void closeNow();

  WindowLoop& loop_;
  EngineView& view_;
  std::vector<std::string> arguments_;
  AssetFolder assets_;
  std::shared_ptr<const text::TextResources> textResources_;
  text::ParagraphRegistry paragraphs_;
  channels::InProcessMessenger messenger_{loop_};
  FrameScheduler frames_;
  WindowMetrics metrics_;
  bool metricsPending_ = false;
  Brightness brightness_;
  FrameSurface surface_;
  std::function<void()> nextFrameCallback_;
  CloseRequest close_;
  std::map<std::string, std::unique_ptr<PluginRegistrar>> registrars_;
  EngineApiTable table_{*this};
  std::unique_ptr<AppSession> app_;
};

}  // namespace jw::engine::win32
