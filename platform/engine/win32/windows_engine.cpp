/*
 * Builds the engine for one window and ties it to the view. The constructor loads the text
 * resources and the application module, routes the view's input to the application through the
 * ViewDelegate overrides, and starts it. Frames are requested on the window loop, drawn into the
 * frame surface and handed to the view. Size, DPI and theme changes reach the application from the
 * view and the top-level window's messages, and a close runs through the close request and a
 * registered message.
 */
#include "platform/engine/win32/windows_engine.h"

#include <cwchar>
#include <stdexcept>
#include <utility>

#include "platform/engine/text/text_resources.h"
#include "platform/engine/win32/system_settings.h"

namespace jw::engine::win32 {
namespace {

// 60 frames per second, as the headless engine's.
constexpr async::Duration kFrameInterval = std::chrono::microseconds(16'667);

std::string utf8Of(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

WindowMetrics metricsOf(const EngineView& view, unsigned dpi) {
  // The pixel ratio is the DPI over 96: 144 DPI gives 1.5.
  return {view.width(), view.height(), dpi / 96.0};
}

// The message by which a close the application asked for reaches the top-level window, where it
// is carried out outside of any engine code.
UINT closeNowMessage() {
  static const UINT message = RegisterWindowMessageW(L"JotwellEngineCloseNow");
  return message;
}

// Loads the fonts of the asset folder and the Unicode data, which the text engine reads from
// one data folder holding both.
std::shared_ptr<const text::TextResources> loadTextResources(const ProjectFiles& files) {
  const std::filesystem::path folder = files.icuData.parent_path();
  // equivalent compares the folders themselves rather than their spellings, so a differently
  // written path to the same folder passes.
  if (!std::filesystem::equivalent(folder / "assets", files.assets)) {
    throw std::runtime_error("the asset folder must be \"assets\" beside the Unicode data");
  }
  return text::TextResources::load(folder);
}

}  // namespace

WindowsEngine::WindowsEngine(const ProjectFiles& files, WindowLoop& loop, EngineView& view)
    : loop_(loop),
      view_(view),
      arguments_(files.arguments),
      assets_(files.assets),
      textResources_(loadTextResources(files)),
      frames_(
          loop_, kFrameInterval,
          [this](async::TimePoint time) {
            if (app_) {
              app_->beginFrame(toMicros(time));
            }
          },
          FramePacing::soonest),
      metrics_(metricsOf(view, view.dpi())),
      brightness_(appBrightness()),
      surface_(metrics_.physicalWidth, metrics_.physicalHeight),
      close_(loop_, std::chrono::microseconds(JW_CLOSE_TIMEOUT_US), [this] { closeNow(); }) {
  // table_ and app_ are the last members, so the table refers to a fully built engine; if loading
  // throws, the view never gets this delegate.
  app_ = AppSession::load(utf8Of(files.appModule), files.entryPoint, table_.api());
  view_.setDelegate(this);
  app_->run();
}

WindowsEngine::~WindowsEngine() {
  view_.setDelegate(nullptr);
  app_.reset();
  for (auto& [name, registrar] : registrars_) {
    registrar->engineEnds();
  }
}

void WindowsEngine::reloadFonts() {
  loop_.post([this] {
    if (app_) {
      app_->fontsChanged();
    }
  });
}

void WindowsEngine::setNextFrameCallback(std::function<void()> callback) {
  nextFrameCallback_ = std::move(callback);
}

PluginRegistrar& WindowsEngine::registrarFor(const std::string& pluginName) {
  auto& registrar = registrars_[pluginName];
  if (!registrar) {
    registrar = std::make_unique<PluginRegistrar>(pluginName, loop_, messenger_.nativeSide());
  }
  return *registrar;
}

bool WindowsEngine::topLevelMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                    LRESULT& result) {
  if (message == WM_CLOSE) {
    // WM_CLOSE is kept from the default handling, which would destroy the window at once. The
    // close request, built with a timeout and closeNow as its action, gets the application's
    // answer, which is false when there is no application.
    close_.request([this] { return app_ && app_->closeRequested(); });
    result = 0;
    return true;
  }
  if (message == closeNowMessage()) {
    result = 0;
    // Destroying the window ends this engine: nothing of it may be touched afterwards.
    DestroyWindow(window);
    return true;
  }
  if (message == WM_DPICHANGED) {
    // The new DPI is in the low word of wparam; false is still returned, so the caller's own
    // handling of the message goes on.
    updateMetrics(LOWORD(wparam));
  } else if (message == WM_SETTINGCHANGE && lparam != 0 &&
             std::wcscmp(reinterpret_cast<const wchar_t*>(lparam), L"ImmersiveColorSet") == 0) {
    const Brightness brightness = appBrightness();
    if (brightness != brightness_ && app_) {
      brightness_ = brightness;
      app_->brightnessChanged(brightness == Brightness::dark ? JW_BRIGHTNESS_DARK
                                                             : JW_BRIGHTNESS_LIGHT);
    }
  }
  return false;
}

void WindowsEngine::closeNow() {
  HWND root = GetAncestor(view_.window(), GA_ROOT);
  // Posted to the top-level window, never the view itself; a view that is its own root is left
  // open.
  if (root != nullptr && root != view_.window()) {
    PostMessageW(root, closeNowMessage(), 0, 0);
  }
}

void WindowsEngine::submitFrame(std::span<const std::uint8_t> displayList,
                                std::optional<raster::IRect> damage) {
  const raster::IRect changed =
      surface_.draw(displayList, damage, raster::ReplayContext{&paragraphs_, nullptr});
  view_.present(surface_.pixels(), changed);
  // exchange empties the stored callback, so it runs after one frame only, and a callback set
  // later waits for a later frame.
  if (nextFrameCallback_) {
    // Run from the loop: showing the window sends messages that must not reach the application
    // while it is still inside submit_frame.
    loop_.post([callback = std::exchange(nextFrameCallback_, nullptr)] { callback(); });
  }
}

std::optional<std::string> WindowsEngine::clipboardText() const {
  if (!OpenClipboard(view_.window())) {
    return std::nullopt;
  }
  std::optional<std::string> text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* wide = static_cast<const char16_t*>(GlobalLock(data))) {
      // The clipboard's text ends with a zero unit, where the string view stops; lone surrogates
      // are dropped on the way to UTF-8.
      text = toUtf8(std::u16string_view(wide));
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

void WindowsEngine::setClipboardText(std::string text) {
  const int units =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  // With no output buffer the call returns the units needed, so zero for a non-empty text means
  // the conversion failed.
  if (units < 0 || (units == 0 && !text.empty())) {
    throw std::invalid_argument("the text is not UTF-8");
  }
  // One unit more for the terminating zero, two bytes each: 5 units take 12 bytes.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (static_cast<std::size_t>(units) + 1) * 2);
  if (memory == nullptr) {
    throw std::runtime_error("no memory for the clipboard");
  }
  auto* wide = static_cast<wchar_t*>(GlobalLock(memory));
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide, units);
  wide[units] = L'\0';
  GlobalUnlock(memory);
  if (!OpenClipboard(view_.window())) {
    GlobalFree(memory);
    throw std::runtime_error("the clipboard is in use");
  }
  EmptyClipboard();
  if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) {
    GlobalFree(memory);
    CloseClipboard();
    throw std::runtime_error("the clipboard refused the text");
  }
  CloseClipboard();
}

void WindowsEngine::setTextInputRect(std::optional<raster::IRect> rect) {
  view_.setTextInputRect(rect);
}

void WindowsEngine::viewResized(int, int) {
  // The size passed in is not used; the metrics are read again from the view, with its current
  // DPI.
  updateMetrics(view_.dpi());
}

void WindowsEngine::updateMetrics(unsigned dpi) {
  const WindowMetrics metrics = metricsOf(view_, dpi);
  if (metrics == metrics_) {
    return;
  }
  metrics_ = metrics;
  surface_.resize(metrics.physicalWidth, metrics.physicalHeight);
  // The surface follows every change at once, but only the first change since the last notice
  // posts one. The posted task reads metrics_ when it runs, so three resizes before the loop turns
  // make one notice with the last size.
  if (std::exchange(metricsPending_, true)) {
    return;
  }
  loop_.post([this] {
    metricsPending_ = false;
    if (app_) {
      const JwWindowMetrics record{JW_WINDOW_METRICS_VERSION, sizeof(JwWindowMetrics),
                                   static_cast<std::uint32_t>(metrics_.physicalWidth),
                                   static_cast<std::uint32_t>(metrics_.physicalHeight),
                                   metrics_.devicePixelRatio};
      app_->metricsChanged(record);
    }
  });
}

void WindowsEngine::pointerEvent(const JwPointerEvent& event) {
  if (app_) {
    app_->pointerEvent(event);
  }
}

bool WindowsEngine::keyEvent(const JwKeyEvent& event) {
  return app_ && app_->keyEvent(event);
}

void WindowsEngine::characters(std::string text) {
  if (app_) {
    app_->characters(text);
  }
}

void WindowsEngine::composition(std::string text, std::size_t cursor) {
  if (app_) {
    app_->composition(text, cursor);
  }
}

std::int64_t WindowsEngine::nowMicros() const {
  return toMicros(loop_.now());
}

}  // namespace jw::engine::win32
