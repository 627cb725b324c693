/*
 * Drives a toolkit application on a headless engine with a virtual clock. The constructor starts
 * the engine on the test entry and collects uncaught loop errors into errors_. Every call that
 * runs the loop then rethrows the first collected error, so a failure surfaces from the call that
 * caused it. Finds walk the app binding's element tree; input actions synthesise pointer events
 * scaled to device pixels and pump frames; texts and describeScreen walk the render tree instead.
 */
#include "tests/support/screen_tester.h"

#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "platform/async/event_loop.h"
#include "platform/engine/text/text_resources.h"
#include "platform/toolkit/rendering/render_icon.h"
#include "platform/toolkit/rendering/render_paragraph.h"
#include "platform/toolkit/widgets/app_binding.h"
#include "platform/toolkit/widgets/basic/icon.h"
#include "platform/toolkit/widgets/basic/rich_text.h"
#include "platform/toolkit/widgets/input/gesture_detector.h"

namespace jw::ui::testing {
namespace {

const std::shared_ptr<const text::TextResources>& textResources() {
  // A function-local static, so the resources are loaded once per process and shared by every
  // tester.
  static const auto loaded = text::TextResources::load(JW_SCREEN_DATA_DIR);
  return loaded;
}

JwResult testEntry(const JwEngineApi* engine, JwAppCallbacks* callbacks) {
  return enterModule(engine, callbacks, nullptr);
}

// Pre-order, so findAll returns matches in tree order.
void walk(Element& element, const std::function<void(Element&)>& visit) {
  visit(element);
  element.forEachChild([&](Element& child) { walk(child, visit); });
}

void walkNodes(RenderNode& node, const std::function<void(RenderNode&)>& visit) {
  visit(node);
  node.forEachChild([&](RenderNode& child) { walkNodes(child, visit); });
}

bool reactsToPress(const Element& e) {
  if (!e.control().is<GestureDetector>()) {
    return false;
  }
  const GestureDetector& d = e.control().as<GestureDetector>();
  // Only tap, long-press and double-tap handlers count; a detector with none of them set does not
  // react.
  return d.onTap || d.onLongPress || d.onDoubleTap;
}

}  // namespace

ScreenTester::ScreenTester(ScreenOptions options) {
  engine::HeadlessOptions o;
  o.dataFolder = JW_SCREEN_DATA_DIR;
  o.textResources = textResources();
  o.logicalWidth = options.width;
  o.logicalHeight = options.height;
  o.devicePixelRatio = options.devicePixelRatio;
  o.brightness = options.brightness;
  engine_ = std::make_unique<engine::HeadlessEngine>(std::move(o));
  engine_->runApp(&testEntry);
  // Errors stay in errors_ until throwReported or takeErrors removes them.
  async::EventLoop::current().setUncaughtErrorHandler(
      [this](std::exception_ptr error) { errors_.push_back(std::move(error)); });
}

ScreenTester::~ScreenTester() {
  engine_->stopApp();
}

std::vector<std::exception_ptr> ScreenTester::takeErrors() {
  std::vector<std::exception_ptr> taken;
  taken.swap(errors_);
  return taken;
}

// Rethrows only the first error; any others are discarded with it.
void ScreenTester::throwReported() {
  if (!errors_.empty()) {
    const std::exception_ptr first = errors_.front();
    errors_.clear();
    std::rethrow_exception(first);
  }
}

// Precondition: the view has a root element; there is no null check here.
Element& ScreenTester::root() const {
  return *AppBinding::instance().view().rootElement();
}

void ScreenTester::show(Control screen) {
  runApp(std::move(screen));
  pump();
}

void ScreenTester::runPending() {
  engine_->runLoop().runUntilIdle();
  throwReported();
}

// Queued work runs before the clock moves. The default of 16,667 µs is about one frame at 60 Hz,
// and the result compares framesDrawn from before and after.
bool ScreenTester::pump(std::chrono::microseconds by) {
  const int before = engine_->framesDrawn();
  runPending();
  engine_->runLoop().advance(by);
  throwReported();
  return engine_->framesDrawn() != before;
}

// Counts each frame that pumpFrame reports; with maxFrames 600, a 601st frame throws.
int ScreenTester::settle(int maxFrames) {
  int frames = 0;
  runPending();
  while (engine_->pumpFrame()) {
    throwReported();
    if (++frames > maxFrames) {
      throw std::runtime_error("the screen did not settle within " + std::to_string(maxFrames) +
                               " frames");
    }
    runPending();
  }
  return frames;
}

std::vector<Element*> ScreenTester::findAll(const Finder& finder) const {
  std::vector<Element*> found;
  walk(root(), [&](Element& e) {
    if (finder.matches(e)) {
      found.push_back(&e);
    }
  });
  return found;
}

Element& ScreenTester::find(const Finder& finder) const {
  const std::vector<Element*> found = findAll(finder);
  // Throws for both none and several matches; the message gives the count, the description and
  // what is on screen.
  if (found.size() != 1) {
    throw std::runtime_error(
        (found.empty() ? "Found no " : "Found " + std::to_string(found.size()) + " of ") +
        finder.description + ". On screen: " + describeScreen());
  }
  return *found.front();
}

Rect ScreenTester::rectOf(const Finder& finder) const {
  const std::optional<Rect> rect = find(finder).windowRect();
  if (!rect) {
    throw std::runtime_error(finder.description + " is not laid out");
  }
  return *rect;
}

// The element's own subtree is searched first, and the first gesture detector in pre-order
// decides. Only when the subtree has none is the nearest ancestor detector used; with no detector
// at all, the element counts as disabled.
bool ScreenTester::isEnabled(const Finder& finder) const {
  Element& element = find(finder);
  bool inside = false;
  bool seen = false;
  walk(element, [&](Element& e) {
    if (!seen && e.control().is<GestureDetector>()) {
      seen = true;
      inside = reactsToPress(e);
    }
  });
  if (seen) {
    return inside;
  }
  for (Element* e = element.parent(); e != nullptr; e = e->parent()) {
    if (e->control().is<GestureDetector>()) {
      return reactsToPress(*e);
    }
  }
  return false;
}

void ScreenTester::pointer(std::uint32_t kind, Offset at, std::uint32_t buttons, Offset scroll) {
  // Converts logical pixels to device pixels: at ratio 2, (10, 20) becomes (20, 40), and scroll
  // deltas are scaled the same way.
  const double ratio = AppBinding::instance().window().devicePixelRatio;
  JwPointerEvent e{};
  e.kind = kind;
  e.device = JW_POINTER_DEVICE_MOUSE;
  // pointerId_ is never changed here, so every event uses pointer 1.
  e.pointer_id = pointerId_;
  e.x = at.x * ratio;
  e.y = at.y * ratio;
  e.buttons = buttons;
  e.scroll_dx = scroll.x * ratio;
  e.scroll_dy = scroll.y * ratio;
  engine_->sendPointer(e);
  runPending();
}

void ScreenTester::tapAt(Offset at) {
  // Move, press and release all happen at one point without a pump between them; the resulting
  // frames come from the pump afterwards.
  pointer(JW_POINTER_MOVE, at, 0);
  pointer(JW_POINTER_DOWN, at, JW_BUTTON_PRIMARY);
  pointer(JW_POINTER_UP, at, 0);
  pump();
}

void ScreenTester::tap(const Finder& finder) {
  tapAt(centreOf(finder));
}

void ScreenTester::longPress(const Finder& finder) {
  const Offset at = centreOf(finder);
  pointer(JW_POINTER_DOWN, at, JW_BUTTON_PRIMARY);
  // Holds the press for 600 ms of virtual time before releasing.
  pump(std::chrono::milliseconds(600));
  pointer(JW_POINTER_UP, at, 0);
  pump();
}

// Moves in `steps` equal parts with a frame pumped before each; e.g. by (80, 0) in 8 steps moves
// 10 each time and releases at start plus (80, 0).
void ScreenTester::dragFrom(Offset start, Offset by, int steps) {
  pointer(JW_POINTER_DOWN, start, JW_BUTTON_PRIMARY);
  for (int i = 1; i <= steps; ++i) {
    pump();
    pointer(JW_POINTER_MOVE, start + by * (static_cast<double>(i) / steps), JW_BUTTON_PRIMARY);
  }
  pump();
  pointer(JW_POINTER_UP, start + by, 0);
  pump();
}

void ScreenTester::drag(const Finder& finder, Offset by) {
  dragFrom(centreOf(finder), by);
}

void ScreenTester::scrollAt(Offset at, Offset delta) {
  pointer(JW_POINTER_SCROLL, at, 0, delta);
  pump();
}

void ScreenTester::scroll(const Finder& finder, Offset delta) {
  scrollAt(centreOf(finder), delta);
}

void ScreenTester::moveMouseTo(Offset at) {
  pointer(JW_POINTER_MOVE, at, 0);
  pump();
}

void ScreenTester::hover(const Finder& finder) {
  moveMouseTo(centreOf(finder));
}

std::vector<std::string> ScreenTester::texts() const {
  std::vector<std::string> shown;
  walkNodes(AppBinding::instance().view().renderView(), [&](RenderNode& node) {
    // Joins each paragraph's spans into one string, in the pre-order of the render tree.
    if (auto* paragraph = dynamic_cast<RenderParagraph*>(&node); paragraph != nullptr) {
      std::string whole;
      for (const TextSpan& span : paragraph->spans()) {
        whole += span.text;
      }
      shown.push_back(std::move(whole));
    }
  });
  return shown;
}

std::string ScreenTester::describeScreen() const {
  std::ostringstream out;
  out << "texts [";
  bool first = true;
  for (const std::string& t : texts()) {
    out << (first ? "" : ", ") << '"' << t << '"';
    first = false;
  }
  out << "], icons [";
  first = true;
  walkNodes(AppBinding::instance().view().renderView(), [&](RenderNode& node) {
    if (auto* icon = dynamic_cast<RenderIcon*>(&node); icon != nullptr) {
      char code[16];
      // Uses the same "U+%04X" format as Finder::icon, so a failure message matches how icon
      // finders describe themselves.
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(icon->icon().codePoint));
      out << (first ? "" : ", ") << code;
      first = false;
    }
  });
  out << "]";
  return out.str();
}

bool ScreenTester::writePng(const std::filesystem::path& file) const {
  return engine_->writePng(file);
}

}  // namespace jw::ui::testing
