/*
 * Manages the retained element tree: mount builds a new element, update re-shows it with a
 * matching control, unmount tears down children before the element's own release. markNeedsBuild
 * queues elements on the shared BuildScheduler, which later calls rebuild and so performRebuild.
 * Global-keyed elements are registered and, when removed during a frame, parked rather than
 * unmounted, so takeOver can move them under a new parent through leave and enter. Inherited
 * values are found along the chain of inheritedAbove_ links, and each lookup that depends is
 * recorded with its provider.
 */
#include "platform/toolkit/widgets/element.h"

#include <algorithm>
#include <sstream>

#include "platform/toolkit/foundation/control_error.h"
#include "platform/toolkit/rendering/render_node.h"
#include "platform/toolkit/widgets/build_scheduler.h"
#include "platform/toolkit/widgets/global_key_registry.h"
#include "platform/toolkit/widgets/inherited_element.h"
#include "platform/toolkit/widgets/providers/provider_watches.h"
#include "platform/toolkit/widgets/providers/watch.h"

namespace jw::ui {
namespace {

// Paths longer than this keep their first and last few controls.
constexpr std::size_t kPathEnds = 6;

// Pre-order over held children, so children kept out of view are reached too.
void forEachInSubtree(Element& root, const std::function<void(Element&)>& visit) {
  visit(root);
  root.forEachHeldChild([&](Element& child) { forEachInSubtree(child, visit); });
}

}  // namespace

Element::Element(Control control) : control_(std::move(control)) {}

Element::~Element() = default;

void Element::mount(Element* parent, BuildScheduler* scheduler) {
  parent_ = parent;
  // Only the root takes the scheduler argument; every other element shares its parent's.
  scheduler_ = parent != nullptr ? parent->scheduler_ : scheduler;
  depth_ = parent != nullptr ? parent->depth_ + 1 : 0;
  inheritedAbove_ = inheritedAtOrAbove(parent);
  mounted_ = true;
  if (control_.key().isGlobal()) {
    // Registered before the first build, so a descendant showing the same key finds it as an
    // ancestor and fails.
    GlobalKeyRegistry::add(control_.key(), *this);
    // A second showing of the key in this frame then throws in takeOver.
    claim();
  }
  onMount();
  // rebuild runs only when dirty, so this makes the first build unconditional.
  dirty_ = true;
  rebuild();
}

void Element::update(const Control& control) {
  // A copy, since control_ is replaced before afterUpdate compares against the old one.
  const Control old = control_;
  control_ = control;
  if (control_.key().isGlobal()) {
    claim();
  }
  afterUpdate(old);
  dirty_ = true;
  rebuild();
}

void Element::unmount() {
  if (queued_) {
    scheduler_->unschedule(*this);
    queued_ = false;
  }
  // Collected first because parking takes a child out of what forEachChild walks.
  std::vector<Element*> children;
  forEachChild([&](Element& child) { children.push_back(&child); });
  for (Element* child : children) {
    // A global-keyed child removed mid-frame is parked with its subtree and state, for takeOver to
    // place elsewhere.
    if (child->parksWhenRemoved()) {
      std::unique_ptr<Element> taken = takeChild(*child);
      taken->leave();
      scheduler_->park(std::move(taken));
    } else {
      child->unmount();
    }
  }
  release();
  for (InheritedElement* provider : dependencies_) {
    provider->removeDependent(*this);
  }
  dependencies_.clear();
  watches_.reset();
  if (control_.key().isGlobal()) {
    GlobalKeyRegistry::remove(control_.key(), *this);
  }
  mounted_ = false;
}

void Element::markNeedsBuild() {
  if (!mounted_) {
    return;
  }
  dirty_ = true;
  // Queued once, and not while parked; enter queues it later if still dirty.
  if (!queued_ && active_) {
    queued_ = true;
    scheduler_->scheduleBuild(*this);
  }
}

void Element::rebuild() {
  if (!mounted_ || !active_ || !dirty_) {
    return;
  }
  // Cleared before performRebuild, so a request made during the build leaves it dirty again.
  dirty_ = false;
  scheduler_->countBuild();
  if (watches_ != nullptr) {
    watches_->beforeBuild();
  }
  performRebuild();
}

void Element::dependencyChanged() {
  markNeedsBuild();
}

void Element::childNodeChanged() {
  if (parent_ != nullptr) {
    parent_->childNodeChanged();
  }
}

std::unique_ptr<Element> Element::inflate(const Control& control) {
  if (control.key().isGlobal()) {
    // takeOver gives null when no existing element can move here, and a new one is made.
    if (std::unique_ptr<Element> moved = takeOver(control); moved != nullptr) {
      return moved;
    }
  }
  std::unique_ptr<Element> element = control.createElement();
  element->mount(this);
  return element;
}

std::unique_ptr<Element> Element::takeOver(const Control& control) {
  Element* found = GlobalKeyRegistry::find(control.key());
  // Elements of another scheduler's tree are never taken.
  if (found == nullptr || found->scheduler_ != scheduler_) {
    return nullptr;
  }
  bool above = false;
  // The keyed element among this one's ancestors would mean placing it inside itself.
  for (const Element* e = this; e != nullptr && !above; e = e->parent_) {
    above = e == found;
  }
  // Claimed this frame means it is still shown at its old place, so the key appears twice.
  if (above || found->claimedInFrame_ == scheduler_->frame()) {
    throw ControlError("The global key " + control.key().describe() +
                       " is shown twice in one frame: at " + found->location() + " and at " +
                       location() + " > " + control.name());
  }
  // Same key but not matching: a new element is made and the old one stays put.
  if (!found->control_.matches(control)) {
    return nullptr;
  }
  std::unique_ptr<Element> moved;
  // Active means still under its old parent: detached from there; otherwise reclaimed from the
  // parked set.
  if (found->active_) {
    moved = found->parent_->takeChild(*found);
    moved->leave();
  } else {
    moved = scheduler_->unpark(*found);
  }
  // enter before update, so the rebuild sees the new parent, depth and inherited values.
  moved->enter(this);
  moved->update(control);
  return moved;
}

bool Element::parksWhenRemoved() const {
  // Outside a frame no other place can claim the key, so the element is unmounted instead.
  return control_.key().isGlobal() && scheduler_->inFrame();
}

void Element::leave() {
  // Only the topmost render node is detached; the nodes below move along with it.
  if (RenderNode* node = renderNode(); node != nullptr && node->parent() != nullptr) {
    node->parent()->removeChild(*node);
  }
  // The providers above may differ at the new place, so every element in the subtree drops its
  // dependencies; lostDependencies_ makes enter look them up again.
  forEachInSubtree(*this, [](Element& e) {
    for (InheritedElement* provider : e.dependencies_) {
      provider->removeDependent(e);
    }
    if (!e.dependencies_.empty()) {
      e.dependencies_.clear();
      e.lostDependencies_ = true;
    }
  });
  parent_ = nullptr;
  inheritedAbove_ = nullptr;
  active_ = false;
}

void Element::enter(Element* parent) {
  parent_ = parent;
  active_ = true;
  forEachInSubtree(*this, [](Element& e) {
    // The pre-order visit updates each parent before its children, so depths chain correctly.
    e.depth_ = e.parent_->depth_ + 1;
    e.inheritedAbove_ = inheritedAtOrAbove(e.parent_);
    if (e.lostDependencies_) {
      e.lostDependencies_ = false;
      e.dependencyChanged();
    } else if (e.dirty_ && !e.queued_) {
      // Asked for a build while parked.
      e.markNeedsBuild();
    }
  });
}

void Element::claim() {
  // A root mounted without a scheduler claims nothing.
  if (scheduler_ != nullptr) {
    claimedInFrame_ = scheduler_->frame();
  }
}

void Element::discard(std::unique_ptr<Element> element) {
  if (element->parksWhenRemoved()) {
    element->leave();
    scheduler_->park(std::move(element));
    return;
  }
  element->unmount();
  retire(std::move(element));
}

void Element::retire(std::unique_ptr<Element> element) {
  scheduler_->retire(std::move(element));
}

void Element::updateChild(std::unique_ptr<Element>& slot, const Control& control) {
  if (slot != nullptr) {
    // An identical description keeps the child untouched, without even an update.
    if (!control.isEmpty() && slot->control().isSameAs(control)) {
      return;
    }
    if (!control.isEmpty() && slot->control().matches(control)) {
      slot->update(control);
      return;
    }
    discard(std::move(slot));
  }
  if (!control.isEmpty()) {
    slot = inflate(control);
  }
}

InheritedElement* Element::inheritedAtOrAbove(Element* parent) {
  if (parent == nullptr) {
    return nullptr;
  }
  InheritedElement* own = parent->asInherited();
  // A parent that provides a value starts the chain; otherwise its own link is passed down.
  return own != nullptr ? own : parent->inheritedAbove_;
}

const void* Element::findInherited(const std::type_info& type, bool depend) {
  for (InheritedElement* provider = inheritedAbove_; provider != nullptr;
       provider = static_cast<Element*>(provider)->inheritedAbove_) {
    if (provider->valueType() != type) {
      continue;
    }
    // Recorded once per provider, however often it is looked up.
    if (depend &&
        std::find(dependencies_.begin(), dependencies_.end(), provider) == dependencies_.end()) {
      dependencies_.push_back(provider);
      provider->addDependent(*this);
    }
    // The nearest provider of the exact type wins, hiding farther ones.
    return provider->value();
  }
  return nullptr;
}

StateBase* Element::findStateAbove(bool (*accepts)(StateBase&)) {
  for (Element* e = parent_; e != nullptr; e = e->parent_) {
    if (StateBase* state = e->ownState(); state != nullptr && accepts(*state)) {
      return state;
    }
  }
  return nullptr;
}

std::string Element::location() const {
  std::vector<const Element*> chain;
  for (const Element* e = this; e != nullptr; e = e->parent_) {
    chain.push_back(e);
  }
  std::reverse(chain.begin(), chain.end());
  // A stream rather than concatenation, on which g++ 12 warns falsely.
  std::ostringstream path;
  for (std::size_t i = 0; i < chain.size(); ++i) {
    // Over 12 elements, the first and last 6 are kept: with 20, index 6 writes " > ..." and jumps
    // to 13, so 14 through 19 follow.
    if (chain.size() > 2 * kPathEnds && i == kPathEnds) {
      path << " > ...";
      i = chain.size() - kPathEnds - 1;
      continue;
    }
    if (i > 0) {
      path << " > ";
    }
    // A root with an empty control is named View.
    if (i == 0 && chain[i]->parent_ == nullptr && chain[i]->control_.isEmpty()) {
      path << "View";
      continue;
    }
    path << chain[i]->control_.name();
    if (!chain[i]->control_.key().isEmpty()) {
      path << "(" << chain[i]->control_.key().describe() << ")";
    }
  }
  return path.str();
}

ProviderWatches& Element::providerWatches() {
  if (watches_ == nullptr) {
    // Made on first use; elements that never watch keep none.
    watches_ = std::make_unique<ProviderWatches>(*this, scopeOf(*this));
  }
  return *watches_;
}

std::optional<Rect> Element::windowRect() const {
  const RenderNode* node = renderNode();
  // No rect without a render node, or before layout has sized it.
  if (node == nullptr || !node->hasSize()) {
    return std::nullopt;
  }
  return Rect::fromOrigin(node->toWindow({}), node->size());
}

}  // namespace jw::ui
