#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/headless/headless_engine.h"
#include "platform/toolkit/widgets/control.h"
#include "tests/support/finder.h"

namespace jw::ui::testing {

struct ScreenOptions {
  int width = 800;
  int height = 600;
  double devicePixelRatio = 1.0;
  engine::Brightness brightness = engine::Brightness::light;
};

// A screen shown by the toolkit on the headless engine, on a virtual clock, for tests: show a
// control, pump frames, find what is shown, act on it like a user, read what is shown, write
// PNGs. Failures raised while the toolkit runs (a layout error) are thrown from the call that
// ran it. A find that fails says what is on screen.
class ScreenTester {
 public:
  explicit ScreenTester(ScreenOptions options = {});
  ScreenTester(const ScreenTester&) = delete;
  ScreenTester& operator=(const ScreenTester&) = delete;
  ~ScreenTester();

  // Shows `screen` as the window's content and pumps its first frame.
  void show(Control screen);
  // Moves the clock by `by` (a frame by default), running the frames that fall in it; true when
  // a frame was drawn.
  bool pump(std::chrono::microseconds by = std::chrono::microseconds(16'667));
  // Pumps until no frame is asked for; the number of frames. Throws when it never settles.
  int settle(int maxFrames = 600);
  // Runs what is queued without moving the clock.
  void runPending();

  // Elements that match, in tree order.
  std::vector<Element*> findAll(const Finder& finder) const;
  // The one element that matches; throws, listing what is shown, for none or several.
  Element& find(const Finder& finder) const;
  bool exists(const Finder& finder) const { return !findAll(finder).empty(); }
  // Where it is, in logical pixels of the window.
  Rect rectOf(const Finder& finder) const;
  Offset centreOf(const Finder& finder) const { return rectOf(finder).centre(); }
  // Whether the nearest gesture detector in or around it reacts to a tap or long press.
  bool isEnabled(const Finder& finder) const;

  // Input, as a user gives it (logical pixels). Each action pumps the frames it causes.
  void tap(const Finder& finder);
  void tapAt(Offset at);
  void longPress(const Finder& finder);
  // Presses at the centre, moves by `by` in steps, releases.
  void drag(const Finder& finder, Offset by);
  void dragFrom(Offset start, Offset by, int steps = 8);
  // A wheel turn over it: positive y scrolls the content up (towards its end).
  void scroll(const Finder& finder, Offset delta);
  void scrollAt(Offset at, Offset delta);
  void hover(const Finder& finder);
  void moveMouseTo(Offset at);
  void pointer(std::uint32_t kind, Offset at, std::uint32_t buttons, Offset scroll = {});

  // Every text shown, in paint order.
  std::vector<std::string> texts() const;
  // What is on screen in a few lines: texts and icons.
  std::string describeScreen() const;
  bool writePng(const std::filesystem::path& file) const;

  engine::HeadlessEngine& engine() { return *engine_; }
  Element& root() const;
  // The failures the toolkit reported since the last call.
  std::vector<std::exception_ptr> takeErrors();

 private:
  void throwReported();

  std::unique_ptr<engine::HeadlessEngine> engine_;
  std::vector<std::exception_ptr> errors_;
  std::int64_t pointerId_ = 1;
};

}  // namespace jw::ui::testing
