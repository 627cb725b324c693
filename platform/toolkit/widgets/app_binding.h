#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/engine/abi/jw_engine_abi.h"
#include "platform/toolkit/foundation/key_event.h"
#include "platform/toolkit/gestures/pointer_router.h"
#include "platform/toolkit/services/engine_event_loop.h"
#include "platform/toolkit/services/engine_link.h"
#include "platform/toolkit/widgets/control.h"
#include "platform/toolkit/widgets/view.h"
#include "platform/toolkit/widgets/window_data.h"

namespace jw::ui {

// The toolkit's side of the engine: made when the engine starts the application and gone when
// it stops. It runs the tree from the engine's callbacks (input, metrics, frames), asks for a
// frame only when something changed or a frame callback waits, and hands each frame's display
// list and damage to the engine. Event loop thread only; one per module.
class AppBinding {
 public:
  using FrameCallback = std::function<void(std::chrono::microseconds frameTime)>;

  explicit AppBinding(const JwEngineApi& api);
  AppBinding(const AppBinding&) = delete;
  AppBinding& operator=(const AppBinding&) = delete;
  ~AppBinding();

  // The running binding; throws async::StateError when the engine has not started the app.
  static AppBinding& instance();
  static bool isRunning();

  // Shows `root` as the whole window, below the window's inherited data.
  void show(Control root);
  View& view() { return view_; }
  PointerRouter& pointers() { return pointers_; }
  const WindowData& window() const { return window_; }

  // Runs `callback` at the start of the next frame, with its time (animations). A frame is
  // asked for.
  std::uint64_t onNextFrame(FrameCallback callback);
  void cancelFrameCallback(std::uint64_t id);
  // Runs `callback` once the next frame has been drawn.
  void afterNextFrame(std::function<void()> callback);
  void requestFrame();
  // How many frames went to the engine, and the physical pixels the last one changed (none: the
  // whole window).
  long framesSubmitted() const { return framesSubmitted_; }
  const std::optional<raster::IRect>& lastDamage() const { return lastDamage_; }

  // Keys, typed text and IME composition go to the handler the focus system installs; a key
  // nobody handles goes back to the engine as unhandled.
  void setKeyHandler(std::function<bool(const KeyEvent&)> handler) {
    keyHandler_ = std::move(handler);
  }
  void setTextHandler(std::function<void(std::string_view)> handler) {
    textHandler_ = std::move(handler);
  }
  void setCompositionHandler(std::function<void(std::string_view, std::size_t)> handler) {
    compositionHandler_ = std::move(handler);
  }

  // The user asked to close the window: the handler answers, then or later, with closeWindow()
  // once its work is safe or keepWindowOpen() when that work failed. Without a handler the
  // window closes at once.
  void setCloseHandler(std::function<void()> handler) { closeHandler_ = std::move(handler); }
  // Closes the window, which ends the program.
  void closeWindow();
  // Ends the pending close request without closing; the next request reaches the handler again.
  // Engines older than this answer keep their request until their own time limit closes.
  void keepWindowOpen();

  // Engine callbacks, in logical terms.
  void pointerEvent(const JwPointerEvent& event);
  bool keyEvent(const JwKeyEvent& event);
  void characters(std::string_view text);
  void composition(std::string_view text, std::size_t cursor);
  void metricsChanged(const JwWindowMetrics& metrics);
  void brightnessChanged(std::uint32_t brightness);
  void beginFrame(std::int64_t frameTimeMicros);
  void fontsChanged();
  void closeRequested();

 private:
  void showRoot();
  void setCursor(MouseCursor cursor);

  const JwEngineApi& api_;
  // Before the view, which may ask for a frame as it is made.
  bool frameRequested_ = false;
  bool inFrame_ = false;
  EngineLink link_;
  EngineEventLoop loop_;
  View view_;
  PointerRouter pointers_;
  WindowData window_;
  Control app_;
  std::map<std::uint64_t, FrameCallback> frameCallbacks_;
  std::vector<std::function<void()>> afterFrame_;
  std::uint64_t nextCallback_ = 1;
  std::function<bool(const KeyEvent&)> keyHandler_;
  std::function<void(std::string_view)> textHandler_;
  std::function<void(std::string_view, std::size_t)> compositionHandler_;
  std::function<void()> closeHandler_;
  long framesSubmitted_ = 0;
  std::optional<raster::IRect> lastDamage_;
};

// The module's entry: fills the engine's callbacks table so that the engine runs the toolkit,
// which calls `main` when the application starts (it shows the app with runApp). Returns
// JW_ERROR_UNSUPPORTED_VERSION for an engine table this toolkit does not know.
JwResult enterModule(const JwEngineApi* engine, JwAppCallbacks* callbacks, void (*main)());

// Shows `app` as the application's whole window.
void runApp(Control app);

}  // namespace jw::ui
