#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/async/event_loop.h"
#include "platform/engine/abi/asset_folder.h"
#include "platform/engine/channels/messenger.h"
#include "platform/engine/raster/geometry.h"
#include "platform/engine/text/paragraph_registry.h"
#include "platform/engine/text/text_resources.h"

namespace jw::engine {

enum class Brightness { light, dark };

enum class CursorKind { basic, click, text, forbidden, grab, grabbing, none };

struct WindowMetrics {
  int physicalWidth = 0;
  int physicalHeight = 0;
  double devicePixelRatio = 1.0;

  friend bool operator==(const WindowMetrics&, const WindowMetrics&) = default;
};

// Times cross the C interface as microseconds on the event loop's clock.
inline std::int64_t toMicros(async::TimePoint time) {
  return std::chrono::duration_cast<std::chrono::microseconds>(time.time_since_epoch()).count();
}

// What a back end (headless, Win32) provides to the application; EngineApiTable turns it into
// the C function table. Everything is called on the event loop's thread.
class Engine {
 public:
  virtual ~Engine() = default;

  virtual async::EventLoop& loop() = 0;
  virtual const std::vector<std::string>& entryArguments() const = 0;

  // The application's begin-frame follows once, at the next frame.
  virtual void requestFrame() = 0;
  // Draws a serialised display list, only within `damage` when given. Throws
  // std::invalid_argument when the list does not decode; the window is then unchanged.
  virtual void submitFrame(std::span<const std::uint8_t> displayList,
                           std::optional<raster::IRect> damage) = 0;

  // The paragraphs the application laid out, which display lists draw by handle.
  virtual text::ParagraphRegistry& paragraphs() = 0;
  virtual std::shared_ptr<const text::TextResources> textResources() const = 0;

  // The application's side of the channels.
  virtual channels::Messenger& appMessenger() = 0;

  virtual std::optional<std::string> clipboardText() const = 0;
  virtual void setClipboardText(std::string text) = 0;
  virtual void setCursor(CursorKind cursor) = 0;
  // Physical pixels; none when no text is being edited.
  virtual void setTextInputRect(std::optional<raster::IRect> rect) = 0;

  virtual WindowMetrics windowMetrics() const = 0;
  virtual Brightness platformBrightness() const = 0;
  virtual const AssetFolder& assets() const = 0;

  // The application's answer to a close request, or its own decision: the window closes once
  // the loop runs again, never within this call.
  virtual void closeWindow() = 0;
  // The application's answer that the window stays open: the pending close request ends.
  virtual void keepWindowOpen() = 0;
};

}  // namespace jw::engine
