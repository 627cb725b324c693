#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/toolkit/foundation/locatable.h"
#include "platform/toolkit/widgets/build_context.h"
#include "platform/toolkit/widgets/control.h"

namespace jw::ui {

class BuildScheduler;
class InheritedElement;
class ProviderWatches;
class RenderNode;

// The retained place of one control in the tree. It keeps what must survive rebuilds (state,
// render nodes, children) and is updated with each new description of the same type and key;
// otherwise it is removed and a new one made. Children are released before their parent,
// siblings in order. An element with a global key that leaves its place during a frame waits
// until the frame's end for another place that shows its key, and moves there with its state and
// render node. Event loop thread only.
class Element : public BuildContext, public Locatable {
 public:
  explicit Element(Control control);
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;
  ~Element() override;

  const Control& control() const { return control_; }
  Element* parent() const { return parent_; }
  int depth() const { return depth_; }
  BuildScheduler& scheduler() const { return *scheduler_; }

  // Puts the element into the tree under `parent` (null for the root, with `scheduler`) and
  // builds it.
  void mount(Element* parent, BuildScheduler* scheduler = nullptr);
  // Shows `control`, which matches() the present one.
  void update(const Control& control);
  // Takes the element out of the tree for good: children first, then its own release.
  void unmount();
  bool isMounted() const override { return mounted_; }

  // Asks for a rebuild in the next frame; rebuilds run once per frame, shallowest first.
  void markNeedsBuild();
  bool isDirty() const { return dirty_; }
  // Rebuilds now when dirty.
  void rebuild();

  virtual void forEachChild(const std::function<void(Element&)>& visit) = 0;
  // The children shown and those kept out of view.
  virtual void forEachHeldChild(const std::function<void(Element&)>& visit) { forEachChild(visit); }
  // The render node this element's subtree puts into its parent's: its own, or its child's.
  virtual RenderNode* renderNode() const = 0;

  // An inherited value this element depends on changed.
  virtual void dependencyChanged();

  // BuildContext
  std::string location() const override;
  std::optional<Rect> windowRect() const override;
  ProviderWatches& providerWatches() override;

 protected:
  // Made part of the tree, before the first build.
  virtual void onMount() {}
  // The element's own work: build its child, or bring its render node up to date.
  virtual void performRebuild() = 0;
  virtual void afterUpdate(const Control& old) = 0;
  virtual void release() {}
  // The render node of a child changed (made anew, or gone): parents put it in place.
  virtual void childNodeChanged();

  // Brings a child slot up to date with `control`: kept when it is the same description,
  // updated when it matches, otherwise replaced (or emptied for an empty control).
  void updateChild(std::unique_ptr<Element>& slot, const Control& control);
  // An element for `control`: the one that shows its global key elsewhere, moved here, or a new
  // one. Throws ControlError naming the key when it is shown in two places in one frame.
  std::unique_ptr<Element> inflate(const Control& control);
  // Takes a child that left its place out of the tree (parked, for a global key, during a frame).
  void discard(std::unique_ptr<Element> element);
  void retire(std::unique_ptr<Element> element);
  // Gives up `child`, which moves to another place; its render node is taken out by the caller.
  virtual std::unique_ptr<Element> takeChild(Element& child) = 0;

  virtual InheritedElement* asInherited() { return nullptr; }
  virtual StateBase* ownState() { return nullptr; }
  const void* findInherited(const std::type_info& type, bool depend) override;
  StateBase* findStateAbove(bool (*accepts)(StateBase&)) override;

 private:
  friend class BuildScheduler;
  friend class InheritedElement;

  std::unique_ptr<Element> takeOver(const Control& control);
  // Where lookups of inherited values from a child of `parent` start.
  static InheritedElement* inheritedAtOrAbove(Element* parent);
  bool parksWhenRemoved() const;
  // Leaves its place for another: out of the render tree and of the inherited values above.
  void leave();
  void enter(Element* parent);
  void claim();

  Control control_;
  Element* parent_ = nullptr;
  BuildScheduler* scheduler_ = nullptr;
  std::vector<InheritedElement*> dependencies_;
  // The nearest inherited element above: lookups walk these alone, not every ancestor.
  InheritedElement* inheritedAbove_ = nullptr;
  std::unique_ptr<ProviderWatches> watches_;
  int depth_ = 0;
  // The frame in which a control with a global key was last shown here.
  long claimedInFrame_ = -1;
  bool mounted_ = false;
  // False while parked: it neither builds nor is shown.
  bool active_ = true;
  // Its inherited values were left behind in a move and are looked up again.
  bool lostDependencies_ = false;
  bool dirty_ = true;
  bool queued_ = false;
};

}  // namespace jw::ui
