/*
 * Connects the engine's C callback table to one AppBinding: enterModule checks the engine table's
 * version and size and fills the callbacks, the engine's run callback creates the binding and
 * calls the application's main, and stop destroys it. Each callback in between goes through
 * withBinding, which skips the work when no binding exists and reports exceptions to the event
 * loop instead of letting them reach the engine. The binding merges frame requests into one
 * pending engine request, runs frame callbacks, draws the view and submits its display list with
 * the damage. Input arrives in physical pixels and is divided by the device pixel ratio before
 * dispatch.
 */
#include "platform/toolkit/widgets/app_binding.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/async/errors.h"
#include "platform/toolkit/rendering/icon_glyphs.h"
#include "platform/toolkit/rendering/render_icon.h"
#include "platform/toolkit/rendering/render_paragraph.h"
#include "platform/toolkit/widgets/inherited.h"
#include "platform/toolkit/widgets/make_element.h"

namespace jw::ui {
namespace {

// Set by the binding's constructor and cleared by its destructor; instance() and isRunning() read
// it.
AppBinding* running = nullptr;
// The application's main as given to enterModule, called once the binding exists.
void (*appMain)() = nullptr;

std::uint32_t cursorCode(MouseCursor cursor) {
  switch (cursor) {
    case MouseCursor::click:
      return JW_CURSOR_CLICK;
    case MouseCursor::text:
      return JW_CURSOR_TEXT;
    case MouseCursor::grab:
      return JW_CURSOR_GRAB;
    case MouseCursor::grabbing:
      return JW_CURSOR_GRABBING;
    case MouseCursor::forbidden:
      return JW_CURSOR_FORBIDDEN;
    case MouseCursor::none:
      return JW_CURSOR_NONE;
    case MouseCursor::defer:
    case MouseCursor::basic:
      break;
  }
  // defer and basic, and any value outside the enum, fall back to the basic cursor.
  return JW_CURSOR_BASIC;
}

PointerKind kindOf(std::uint32_t kind) {
  switch (kind) {
    case JW_POINTER_DOWN:
      return PointerKind::down;
    case JW_POINTER_UP:
      return PointerKind::up;
    case JW_POINTER_CANCEL:
      return PointerKind::cancel;
    case JW_POINTER_LEAVE:
      return PointerKind::leave;
    case JW_POINTER_SCROLL:
      return PointerKind::scroll;
    default:
      // Every other code is taken as a move.
      return PointerKind::move;
  }
}

WindowData windowOf(const JwEngineApi& api, Brightness brightness) {
  // Version and size are set before the call, as the metrics struct carries them.
  JwWindowMetrics m{};
  m.version = JW_WINDOW_METRICS_VERSION;
  m.size = sizeof(JwWindowMetrics);
  api.get_window_metrics(api.engine, &m);
  // A ratio of zero or below counts as 1, so the division never goes by zero; 1920 by 1080
  // physical at 2.0 gives a 960 by 540 logical window.
  const double ratio = m.device_pixel_ratio > 0 ? m.device_pixel_ratio : 1;
  return {{m.physical_width / ratio, m.physical_height / ratio}, ratio, brightness};
}

Brightness brightnessOf(std::uint32_t value) {
  // Any value but dark, unknown ones included, counts as light.
  return value == JW_BRIGHTNESS_DARK ? Brightness::dark : Brightness::light;
}

// Texts laid out again, for new fonts.
void relayOutText(RenderNode& node) {
  if (auto* paragraph = dynamic_cast<RenderParagraph*>(&node); paragraph != nullptr) {
    paragraph->fontsChanged();
  } else if (auto* icon = dynamic_cast<RenderIcon*>(&node); icon != nullptr) {
    icon->fontsChanged();
  }
  // Recurses through every child, so paragraphs and icons at any depth lay out again.
  node.forEachChild(relayOutText);
}

}  // namespace

// window_ is read from the engine's current metrics and brightness; the view then receives its
// logical size and ratio.
AppBinding::AppBinding(const JwEngineApi& api)
    : api_(api),
      link_(api),
      loop_(api),
      view_([this] { requestFrame(); }),
      pointers_([this](Offset at) { return view_.hitTest(at); },
                [this](MouseCursor cursor) { setCursor(cursor); }),
      window_(windowOf(api, brightnessOf(api.platform_brightness(api.engine)))) {
  // From here on instance() finds this binding.
  running = this;
  view_.setWindow(window_.size, window_.devicePixelRatio);
}

AppBinding::~AppBinding() {
  // Animation controllers destroyed after this see isRunning() false and skip cancelling their
  // frame callbacks.
  running = nullptr;
}

AppBinding& AppBinding::instance() {
  if (running == nullptr) {
    throw async::StateError("the toolkit is not running");
  }
  return *running;
}

bool AppBinding::isRunning() {
  return running != nullptr;
}

void AppBinding::show(Control root) {
  // The root is kept so that later metrics or brightness changes can show it again with new window
  // data.
  app_ = std::move(root);
  showRoot();
}

void AppBinding::showRoot() {
  // Wraps the root in the window data each time, so descendants reading Inherited<WindowData> see
  // the current size, ratio and brightness.
  view_.show(Inherited<WindowData>{.value = window_, .child = app_});
}

std::uint64_t AppBinding::onNextFrame(FrameCallback callback) {
  // Ids count up from 1 and are not reused within a binding, so cancelling an id that already ran
  // erases nothing.
  const std::uint64_t id = nextCallback_++;
  frameCallbacks_.emplace(id, std::move(callback));
  requestFrame();
  return id;
}

void AppBinding::cancelFrameCallback(std::uint64_t id) {
  frameCallbacks_.erase(id);
}

void AppBinding::afterNextFrame(std::function<void()> callback) {
  afterFrame_.push_back(std::move(callback));
  requestFrame();
}

void AppBinding::requestFrame() {
  // While a request is pending, further calls add nothing; inside a frame none goes out, and
  // beginFrame asks again at its end if anything still waits.
  if (frameRequested_ || inFrame_) {
    return;
  }
  frameRequested_ = true;
  api_.request_frame(api_.engine);
}

void AppBinding::beginFrame(std::int64_t frameTimeMicros) {
  // Cleared at once so that, once inFrame_ drops, the end-of-frame check can send a new request.
  frameRequested_ = false;
  inFrame_ = true;
  // A frame that fails still ends: later changes ask for frames again.
  struct FrameEnd {
    bool& inFrame;
    ~FrameEnd() { inFrame = false; }
  } end{inFrame_};
  const std::chrono::microseconds time{frameTimeMicros};
  std::map<std::uint64_t, FrameCallback> due;
  // Swapped out first: callbacks that schedule again, such as ticking animations, land in the
  // fresh map for the next frame instead of running twice in this one.
  due.swap(frameCallbacks_);
  for (auto& [id, callback] : due) {
    callback(time);
  }
  std::optional<ComposedFrame> frame = view_.drawFrame();
  // Until the application shows its root there is nothing to hand over: the window, which the
  // engine reveals at its first frame, would come up blank while the application starts.
  if (frame && app_ && !(frame->damage && frame->damage->isEmpty())) {
    // Damage that is present but empty means nothing changed and no frame is submitted; no damage
    // at all stands for the whole window.
    JwIntRect damage{};
    if (frame->damage) {
      damage = {frame->damage->left, frame->damage->top, frame->damage->right,
                frame->damage->bottom};
    }
    // A null damage pointer hands over the whole window.
    api_.submit_frame(api_.engine, frame->displayList.data(), frame->displayList.size(),
                      frame->damage ? &damage : nullptr);
    ++framesSubmitted_;
    lastDamage_ = frame->damage;
  }
  std::vector<std::function<void()>> after;
  // Swapped like the frame callbacks, so a callback that adds another after-frame callback waits
  // for the next frame.
  after.swap(afterFrame_);
  for (auto& callback : after) {
    callback();
  }
  // Cleared before the check so that requestFrame() is not held back by it.
  inFrame_ = false;
  if (!frameCallbacks_.empty() || !afterFrame_.empty() || view_.needsFrame()) {
    requestFrame();
  }
  // Hover is recomputed after the frame, whose layout may have moved what lies under the pointer.
  pointers_.refreshHover();
}

void AppBinding::pointerEvent(const JwPointerEvent& e) {
  const double ratio = window_.devicePixelRatio;
  PointerEvent event;
  event.kind = kindOf(e.kind);
  event.device = e.device == JW_POINTER_DEVICE_TOUCH ? PointerDevice::touch
                 : e.device == JW_POINTER_DEVICE_PEN ? PointerDevice::pen
                                                     : PointerDevice::mouse;
  event.pointer = e.pointer_id;
  // Positions and scroll deltas arrive in physical pixels; at ratio 2, (300, 100) becomes (150,
  // 50).
  event.position = {e.x / ratio, e.y / ratio};
  event.buttons = e.buttons;
  event.modifiers = e.modifiers;
  event.scrollDelta = {e.scroll_dx / ratio, e.scroll_dy / ratio};
  event.time = std::chrono::microseconds(e.time_us);
  pointers_.dispatch(event);
}

bool AppBinding::keyEvent(const JwKeyEvent& e) {
  if (!keyHandler_) {
    return false;
  }
  // Any kind other than up or repeat counts as down.
  const KeyAction action = e.kind == JW_KEY_EVENT_UP       ? KeyAction::up
                           : e.kind == JW_KEY_EVENT_REPEAT ? KeyAction::repeat
                                                           : KeyAction::down;
  return keyHandler_(
      KeyEvent{action, e.key, e.scan_code, e.modifiers, std::chrono::microseconds(e.time_us)});
}

void AppBinding::characters(std::string_view text) {
  if (textHandler_) {
    textHandler_(text);
  }
}

void AppBinding::composition(std::string_view text, std::size_t cursor) {
  if (compositionHandler_) {
    compositionHandler_(text, cursor);
  }
}

void AppBinding::metricsChanged(const JwWindowMetrics& m) {
  // Same rule as windowOf: a ratio of zero or below counts as 1. The root is shown again so its
  // inherited window data updates.
  const double ratio = m.device_pixel_ratio > 0 ? m.device_pixel_ratio : 1;
  window_.size = {m.physical_width / ratio, m.physical_height / ratio};
  window_.devicePixelRatio = ratio;
  view_.setWindow(window_.size, ratio);
  showRoot();
}

void AppBinding::brightnessChanged(std::uint32_t brightness) {
  window_.platformBrightness = brightnessOf(brightness);
  showRoot();
}

// Icon glyphs first, then text nodes lay out again, then the whole view is redrawn.
void AppBinding::fontsChanged() {
  IconGlyphs::fontsChanged();
  relayOutText(view_.renderView());
  view_.redrawAll();
}

void AppBinding::closeRequested() {
  if (closeHandler_) {
    closeHandler_();
  } else {
    closeWindow();
  }
}

void AppBinding::closeWindow() {
  // Engines of the first table version close by themselves.
  if (api_.version >= 2 && api_.size >= offsetof(JwEngineApi, keep_window_open) &&
      api_.close_window != nullptr) {
    api_.close_window(api_.engine);
  }
}

void AppBinding::keepWindowOpen() {
  // Only version 3 tables of the full size carry keep_window_open; otherwise nothing happens.
  if (api_.version >= 3 && api_.size >= sizeof(JwEngineApi) && api_.keep_window_open != nullptr) {
    api_.keep_window_open(api_.engine);
  }
}

void AppBinding::setCursor(MouseCursor cursor) {
  api_.set_cursor(api_.engine, cursorCode(cursor));
}

namespace {

// Kept from enterModule until the engine calls run, which builds the binding on it.
const JwEngineApi* enteredApi = nullptr;

std::unique_ptr<AppBinding>& binding() {
  // Owned here, so onStop's reset destroys the binding and with it the link and the event loop.
  static std::unique_ptr<AppBinding> instance;
  return instance;
}

// Nothing thrown may cross into the engine: failures go to the loop's handler of uncaught
// errors.
template <class Body>
void guarded(Body&& body) noexcept {
  try {
    body();
  } catch (...) {
    // Without a current loop the error is dropped.
    if (async::EventLoop* loop = async::EventLoop::currentOrNull(); loop != nullptr) {
      loop->reportUncaught(std::current_exception());
    }
  }
}

template <class Body>
void withBinding(Body&& body) noexcept {
  guarded([&] {
    // Events before run or after stop find no binding and are ignored.
    if (binding() != nullptr) {
      body(*binding());
    }
  });
}

void onRun(void*) {
  guarded([] {
    binding() = std::make_unique<AppBinding>(*enteredApi);
    // main runs after the binding exists, so runApp inside it finds instance().
    if (appMain != nullptr) {
      appMain();
    }
  });
}

void onStop(void*) {
  guarded([] { binding().reset(); });
}

void onPointer(void*, const JwPointerEvent* e) {
  withBinding([&](AppBinding& b) { b.pointerEvent(*e); });
}

std::uint32_t onKey(void*, const JwKeyEvent* e) {
  bool handled = false;
  withBinding([&](AppBinding& b) { handled = b.keyEvent(*e); });
  // The engine gets 1 for handled and 0 otherwise, including when the handler threw.
  return handled ? 1 : 0;
}

void onCharacters(void*, const char* text, std::size_t size) {
  withBinding([&](AppBinding& b) { b.characters(std::string_view(text, size)); });
}

void onComposition(void*, const JwComposition* c) {
  withBinding(
      [&](AppBinding& b) { b.composition(std::string_view(c->text, c->text_size), c->cursor); });
}

void onMetrics(void*, const JwWindowMetrics* m) {
  withBinding([&](AppBinding& b) { b.metricsChanged(*m); });
}

void onBrightness(void*, std::uint32_t brightness) {
  withBinding([&](AppBinding& b) { b.brightnessChanged(brightness); });
}

void onFrame(void*, std::int64_t time) {
  withBinding([&](AppBinding& b) { b.beginFrame(time); });
}

void onFonts(void*) {
  withBinding([](AppBinding& b) { b.fontsChanged(); });
}

void onCloseRequested(void*) {
  withBinding([](AppBinding& b) { b.closeRequested(); });
}

}  // namespace

JwResult enterModule(const JwEngineApi* engine, JwAppCallbacks* callbacks, void (*main)()) {
  if (engine == nullptr || callbacks == nullptr) {
    return JW_ERROR_INVALID_ARGUMENT;
  }
  // Older versions lack only the close answers, which the binding then does without.
  const auto leastSize = [](std::uint32_t version) -> std::size_t {
    switch (version) {
      case 1:
        return offsetof(JwEngineApi, close_window);
      case 2:
        return offsetof(JwEngineApi, keep_window_open);
      default:
        return sizeof(JwEngineApi);
    }
  };
  // Accepts versions 1 up to the toolkit's own, each at least as large as its layout; version 1
  // needs everything before close_window.
  const bool known = engine->version >= 1 && engine->version <= JW_ENGINE_API_VERSION &&
                     engine->size >= leastSize(engine->version);
  if (!known) {
    return JW_ERROR_UNSUPPORTED_VERSION;
  }
  enteredApi = engine;
  appMain = main;
  // Built locally and copied, so an engine with a smaller callbacks struct gets only the fields it
  // has room for.
  JwAppCallbacks filled{};
  filled.version = JW_APP_CALLBACKS_VERSION;
  filled.run = onRun;
  filled.stop = onStop;
  filled.pointer_event = onPointer;
  filled.key_event = onKey;
  filled.characters = onCharacters;
  filled.composition = onComposition;
  filled.metrics_changed = onMetrics;
  filled.brightness_changed = onBrightness;
  filled.begin_frame = onFrame;
  filled.fonts_changed = onFonts;
  filled.close_requested = onCloseRequested;
  // No further than the engine provides.
  const std::size_t size = std::min<std::size_t>(callbacks->size, sizeof(JwAppCallbacks));
  // The size written back tells how many bytes were filled; an engine offering more room than the
  // toolkit knows gets sizeof(JwAppCallbacks).
  filled.size = static_cast<std::uint32_t>(size);
  std::memcpy(callbacks, &filled, size);
  return JW_OK;
}

void runApp(Control app) {
  // Throws async::StateError when called before the engine's run callback made the binding.
  AppBinding::instance().show(std::move(app));
}

}  // namespace jw::ui
