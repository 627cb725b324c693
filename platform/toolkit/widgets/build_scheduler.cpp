/*
 * Implements the build queue. Dirty elements are rebuilt shallowest first. Pass is a scope
 * counter, and only the outermost pass, when it ends, destroys the retired elements. Parked
 * elements wait for endFrame, which unmounts and retires them.
 */
#include "platform/toolkit/widgets/build_scheduler.h"

#include <algorithm>

#include "platform/toolkit/widgets/element.h"

namespace jw::ui {

// Counts a pass for as long as it lives, also when a build throws.
class BuildScheduler::Pass {
 public:
  explicit Pass(BuildScheduler& scheduler) : scheduler_(scheduler) { ++scheduler_.passes_; }
  ~Pass() {
    if (--scheduler_.passes_ == 0) {
      scheduler_.dropRetired();
    }
  }

 private:
  BuildScheduler& scheduler_;
};

BuildScheduler::~BuildScheduler() = default;

void BuildScheduler::scheduleBuild(Element& element) {
  // onWork_ fires only when the queue goes from empty to non-empty, so later requests before the
  // build don't ask again.
  const bool first = dirty_.empty();
  dirty_.push_back(&element);
  if (first && onWork_) {
    onWork_();
  }
}

void BuildScheduler::retire(std::unique_ptr<Element> element) {
  retired_.push_back(std::move(element));
  if (passes_ == 0) {
    dropRetired();
  }
}

void BuildScheduler::unschedule(Element& element) {
  std::erase(dirty_, &element);
}

void BuildScheduler::beginFrame() {
  ++frame_;
  inFrame_ = true;
}

void BuildScheduler::endFrame() {
  inFrame_ = false;
  const Pass pass(*this);
  // Swapping first means anything parked while these elements unmount lands in parked_ and does
  // not change the vector being walked.
  std::vector<std::unique_ptr<Element>> leaving;
  leaving.swap(parked_);
  for (std::unique_ptr<Element>& element : leaving) {
    element->unmount();
    retire(std::move(element));
  }
}

void BuildScheduler::park(std::unique_ptr<Element> element) {
  parked_.push_back(std::move(element));
}

std::unique_ptr<Element> BuildScheduler::unpark(Element& element) {
  // Precondition: `element` is in parked_, or `found` is end().
  const auto found = std::find_if(parked_.begin(), parked_.end(),
                                  [&](const auto& parked) { return parked.get() == &element; });
  std::unique_ptr<Element> taken = std::move(*found);
  parked_.erase(found);
  return taken;
}

void BuildScheduler::dropRetired() {
  // If destroying one batch retires more elements, the loop takes them in another round.
  while (!retired_.empty()) {
    std::vector<std::unique_ptr<Element>> dropping;
    dropping.swap(retired_);
  }
}

void BuildScheduler::buildWithin(const std::function<void()>& work) {
  const Pass pass(*this);
  work();
}

void BuildScheduler::buildDirty() {
  const Pass pass(*this);
  // Rebuilds that schedule more builds refill dirty_, and the loop takes those in a further round.
  while (!dirty_.empty()) {
    std::vector<Element*> pass;
    pass.swap(dirty_);
    // Equal depths keep their request order. For example, depths 3, 1, 3 run as 1, then the two 3s
    // in order.
    std::stable_sort(pass.begin(), pass.end(),
                     [](const Element* a, const Element* b) { return a->depth() < b->depth(); });
    for (Element* element : pass) {
      element->queued_ = false;
    }
    for (Element* element : pass) {
      element->rebuild();
    }
  }
}

}  // namespace jw::ui
