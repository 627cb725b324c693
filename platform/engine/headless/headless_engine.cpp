/*
 * Runs an application without a window on a virtual-time run loop. Input, size, brightness and
 * close requests become tasks posted on that loop. Frames run only when pumpFrame advances the
 * clock to the time the FrameScheduler holds. The session is started through start, is reached
 * from tasks only while it still exists, and is reset before the other members go. Frames it
 * submits are drawn into an in-memory surface, which can be written out as PNG.
 */
#include "platform/engine/headless/headless_engine.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "platform/async/errors.h"
#include "platform/engine/raster/png.h"

namespace jw::engine {
namespace {

// Rejects negative sizes and zero, negative or non-finite ratios. The physical size truncates,
// e.g. 101 at ratio 1.25 gives 126.25, which becomes 126.
WindowMetrics metricsFor(int logicalWidth, int logicalHeight, double devicePixelRatio) {
  if (logicalWidth < 0 || logicalHeight < 0 || !std::isfinite(devicePixelRatio) ||
      devicePixelRatio <= 0) {
    throw std::invalid_argument("bad window size or device-pixel ratio");
  }
  return {static_cast<int>(logicalWidth * devicePixelRatio),
          static_cast<int>(logicalHeight * devicePixelRatio), devicePixelRatio};
}

// The record carries its version and its own size; the physical sizes become unsigned, and
// metricsFor has already ruled out negatives.
JwWindowMetrics toRecord(const WindowMetrics& metrics) {
  return {JW_WINDOW_METRICS_VERSION, sizeof(JwWindowMetrics),
          static_cast<std::uint32_t>(metrics.physicalWidth),
          static_cast<std::uint32_t>(metrics.physicalHeight), metrics.devicePixelRatio};
}

// Resources passed in are used as they are; with none and no data folder the result stays null,
// otherwise they are loaded from the folder.
std::shared_ptr<const text::TextResources> textResourcesFor(const HeadlessOptions& options) {
  if (options.textResources != nullptr || options.dataFolder.empty()) {
    return options.textResources;
  }
  return text::TextResources::load(options.dataFolder);
}

}  // namespace

HeadlessEngine::HeadlessEngine(HeadlessOptions options)
    : arguments_(std::move(options.arguments)),
      assets_(options.dataFolder.empty() ? std::filesystem::path() : options.dataFolder / "assets"),
      textResources_(textResourcesFor(options)),
      frames_(loop_, frameInterval,
              [this](async::TimePoint time) {
                // Frames that fire with no session running, before start or after stopApp, are
                // dropped.
                if (app_) {
                  app_->beginFrame(toMicros(time));
                }
              }),
      metrics_(metricsFor(options.logicalWidth, options.logicalHeight, options.devicePixelRatio)),
      brightness_(options.brightness),
      surface_(metrics_.physicalWidth, metrics_.physicalHeight),
      close_(loop_, std::chrono::microseconds(JW_CLOSE_TIMEOUT_US), [] {}) {}

// The application goes first, while everything it may still call is there.
HeadlessEngine::~HeadlessEngine() {
  app_.reset();
}

void HeadlessEngine::runApp(JwAppEntry entry) {
  start(AppSession::bind(entry, table_.api()));
}

void HeadlessEngine::runModule(const std::string& path, const std::string& entryName) {
  start(AppSession::load(path, entryName, table_.api()));
}

void HeadlessEngine::start(std::unique_ptr<AppSession> app) {
  // Rejected before anything changes, so the running session is left as it was; the new one is
  // stored before its run() is called.
  if (app_) {
    throw async::StateError("an application already runs");
  }
  app_ = std::move(app);
  app_->run();
}

void HeadlessEngine::stopApp() {
  app_.reset();
}

bool HeadlessEngine::pumpFrame() {
  const std::optional<async::TimePoint> next = frames_.nextFrameTime();
  if (!next) {
    return false;
  }
  // Advancing by the gap to the due time runs every task and timer due up to then, the frame's own
  // timer among them. For example, a clock at 20 ms with the frame due at 33.334 ms moves 13.334
  // ms.
  loop_.advance(*next - loop_.now());
  return true;
}

template <class Deliver>
void HeadlessEngine::deliverLater(Deliver deliver) {
  // The check is made when the task runs, so anything sent before stopApp is dropped if the
  // session is gone by then.
  loop_.post([this, deliver = std::move(deliver)] {
    if (app_) {
      deliver(*app_);
    }
  });
}

void HeadlessEngine::sendPointer(JwPointerEvent event) {
  // Version, size and time are overwritten whatever the caller filled in; the time is the clock at
  // sending, not at delivery.
  event.version = JW_POINTER_EVENT_VERSION;
  event.size = sizeof(JwPointerEvent);
  event.time_us = toMicros(loop_.now());
  deliverLater([event](AppSession& app) { app.pointerEvent(event); });
}

void HeadlessEngine::sendKey(std::uint32_t kind, std::uint32_t key, std::uint32_t modifiers,
                             std::uint32_t scanCode) {
  const JwKeyEvent event{JW_KEY_EVENT_VERSION, sizeof(JwKeyEvent), kind, key, scanCode, modifiers,
                         toMicros(loop_.now())};
  deliverLater([event](AppSession& app) { app.keyEvent(event); });
}

void HeadlessEngine::sendCharacters(std::string text) {
  deliverLater([text = std::move(text)](AppSession& app) { app.characters(text); });
}

void HeadlessEngine::sendComposition(std::string text, std::size_t cursor) {
  deliverLater(
      [text = std::move(text), cursor](AppSession& app) { app.composition(text, cursor); });
}

void HeadlessEngine::setWindowSize(int logicalWidth, int logicalHeight, double devicePixelRatio) {
  const WindowMetrics metrics = metricsFor(logicalWidth, logicalHeight, devicePixelRatio);
  // An unchanged size does nothing; a changed one resizes the surface at once but tells the
  // application only from a task.
  if (metrics == metrics_) {
    return;
  }
  metrics_ = metrics;
  surface_.resize(metrics.physicalWidth, metrics.physicalHeight);
  deliverLater([record = toRecord(metrics)](AppSession& app) { app.metricsChanged(record); });
}

void HeadlessEngine::setBrightness(Brightness brightness) {
  if (brightness == brightness_) {
    return;
  }
  brightness_ = brightness;
  const std::uint32_t value =
      brightness == Brightness::dark ? JW_BRIGHTNESS_DARK : JW_BRIGHTNESS_LIGHT;
  deliverLater([value](AppSession& app) { app.brightnessChanged(value); });
}

void HeadlessEngine::reloadFonts() {
  deliverLater([](AppSession& app) { app.fontsChanged(); });
}

void HeadlessEngine::forceRedraw() {
  frames_.request();
}

void HeadlessEngine::requestClose() {
  // The close request starts from a task, in order after input already sent. The lambda tells
  // whether a session runs and takes the request.
  loop_.post([this] { close_.request([this] { return app_ && app_->closeRequested(); }); });
}

void HeadlessEngine::submitFrame(std::span<const std::uint8_t> displayList,
                                 std::optional<raster::IRect> damage) {
  surface_.draw(displayList, damage, raster::ReplayContext{&paragraphs_, nullptr});
}

bool HeadlessEngine::writePng(const std::filesystem::path& file) const {
  return raster::writePng(surface_.pixels(), file);
}

}  // namespace jw::engine
