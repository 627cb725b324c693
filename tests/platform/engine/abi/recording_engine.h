/*
 * Stands in for the engine in tests. Each Engine call either returns a public field the test set
 * up, or records what the app did into public fields and counters, so a test can drive an app and
 * then read what it asked for. Its event loop runs on a virtual clock that the test moves through
 * runLoop(). An in-process messenger joins the app side, handed to the app, with the native side
 * the test serves through nativeMessenger().
 */
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async/run_loop.h"
#include "platform/engine/abi/engine.h"
#include "platform/engine/channels/in_process_messenger.h"

namespace jw::engine::test {

// An engine that remembers what the application asked of it, on a virtual clock.
class RecordingEngine final : public Engine {
 public:
  // One submitted frame: a copy of the display-list bytes, since a span does not own what it
  // views, and the damage rectangle as given.
  struct Frame {
    std::vector<std::uint8_t> displayList;
    std::optional<raster::IRect> damage;
  };

  explicit RecordingEngine(std::vector<std::string> arguments = {})
      : arguments_(std::move(arguments)) {}

  async::RunLoop& runLoop() { return loop_; }
  channels::Messenger& nativeMessenger() { return messenger_.nativeSide(); }

  async::EventLoop& loop() override { return loop_; }
  const std::vector<std::string>& entryArguments() const override { return arguments_; }
  void requestFrame() override { ++frameRequests; }
  void submitFrame(std::span<const std::uint8_t> displayList,
                   std::optional<raster::IRect> damage) override {
    // A display list whose first byte is 0xFF is refused with invalid_argument and not recorded,
    // so tests can make a submission fail; an empty list is accepted.
    if (!displayList.empty() && displayList[0] == 0xFF) {
      throw std::invalid_argument("bad display list");
    }
    frames.push_back({{displayList.begin(), displayList.end()}, damage});
  }
  text::ParagraphRegistry& paragraphs() override { return paragraphs_; }
  std::shared_ptr<const text::TextResources> textResources() const override { return resources; }
  channels::Messenger& appMessenger() override { return messenger_.appSide(); }
  std::optional<std::string> clipboardText() const override { return clipboard; }
  void setClipboardText(std::string text) override { clipboard = std::move(text); }
  void setCursor(CursorKind kind) override { cursor = kind; }
  void setTextInputRect(std::optional<raster::IRect> rect) override { textInputRect = rect; }
  WindowMetrics windowMetrics() const override { return metrics; }
  Brightness platformBrightness() const override { return brightness; }
  const AssetFolder& assets() const override { return assetFolder; }
  void closeWindow() override { ++closeCalls; }
  void keepWindowOpen() override { ++keepOpenCalls; }

  int frameRequests = 0;
  int closeCalls = 0;
  int keepOpenCalls = 0;
  std::vector<Frame> frames;
  std::optional<std::string> clipboard;
  CursorKind cursor = CursorKind::basic;
  std::optional<raster::IRect> textInputRect;
  WindowMetrics metrics{1600, 900, 1.25};
  Brightness brightness = Brightness::light;
  AssetFolder assetFolder;
  std::shared_ptr<const text::TextResources> resources;

 private:
  async::RunLoop loop_{async::RunLoop::ClockKind::virtualTime};
  // Declared after loop_, so the loop is built before the messenger that takes it and is destroyed
  // after it.
  channels::InProcessMessenger messenger_{loop_};
  std::vector<std::string> arguments_;
  text::ParagraphRegistry paragraphs_;
};

}  // namespace jw::engine::test
