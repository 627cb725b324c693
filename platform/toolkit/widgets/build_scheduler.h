#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace jw::ui {

class Element;

// Keeps the elements that asked for a rebuild and rebuilds them, shallowest first, once per
// frame; an element rebuilt by its parent first is not built again. Removed elements are kept
// until the pass ends, so that nothing the pass still holds goes away under it. Tells its user
// when it first has work, so that a frame is asked for. Elements with a global key that leave
// their place during a frame are parked until its end, for another place to take them; what no
// place took is unmounted then. Event loop thread only.
class BuildScheduler {
 public:
  explicit BuildScheduler(std::function<void()> onWork = {}) : onWork_(std::move(onWork)) {}
  BuildScheduler(const BuildScheduler&) = delete;
  BuildScheduler& operator=(const BuildScheduler&) = delete;
  ~BuildScheduler();

  void scheduleBuild(Element& element);
  bool hasWork() const { return !dirty_.empty(); }
  void buildDirty();
  // Runs building work outside buildDirty() (builds during layout) as part of a pass.
  void buildWithin(const std::function<void()>& work);
  // An unmounted element, destroyed once no pass is running.
  void retire(std::unique_ptr<Element> element);
  void unschedule(Element& element);

  // A frame runs from beginFrame() to endFrame(), which unmounts the parked elements.
  void beginFrame();
  void endFrame();
  bool inFrame() const { return inFrame_; }
  // Counts frames, so that a global key shown twice in one frame is seen.
  long frame() const { return frame_; }
  void park(std::unique_ptr<Element> element);
  // The parked `element`, taken back for a new place.
  std::unique_ptr<Element> unpark(Element& element);
  // How many builds the passes ran, for tests and benchmarks.
  long buildCount() const { return builds_; }
  void countBuild() { ++builds_; }

 private:
  class Pass;
  void dropRetired();

  std::function<void()> onWork_;
  std::vector<Element*> dirty_;
  std::vector<std::unique_ptr<Element>> retired_;
  std::vector<std::unique_ptr<Element>> parked_;
  long builds_ = 0;
  long frame_ = 0;
  bool inFrame_ = false;
  int passes_ = 0;
};

}  // namespace jw::ui
