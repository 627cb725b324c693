/*
 * Keeps the dependency graph of provider nodes and decides when each one computes. A change runs
 * valueChanged, which marks direct dependents dirty and their dependents further down as check. It
 * also queues the node on the scope's changed_ list when something outside watches or listens.
 * Eager nodes go on toRefresh_, and RootScope::flush later refreshes them and calls
 * notifyObservers. refresh visits sources before computing. Example: C watches B, which watches A.
 * A changes, so B becomes dirty and C becomes check. C's refresh recomputes B; if B stores an
 * equal value, C goes back to clean without computing.
 */
#include "platform/state/node.h"

#include "platform/async/errors.h"
#include "platform/state/dependent.h"
#include "platform/state/root_scope.h"

namespace jw::state::detail {
namespace {
template <typename T>
void eraseOne(std::vector<T*>& list, T* item) {
  const auto found = std::find(list.begin(), list.end(), item);
  if (found != list.end()) {
    list.erase(found);
  }
}
}  // namespace

void NodeBase::refresh() {
  if (mark_ == Mark::clean) {
    return;
  }
  // computing_ is set only during this node's own compute, so reaching it again means a cycle.
  if (computing_) {
    throw async::StateError("A provider depends on its own value");
  }
  if (mark_ == Mark::check) {
    for (NodeBase* source : std::vector<NodeBase*>(sources_)) {
      source->refresh();
      // A source that really changed has marked this node dirty through valueChanged, so the
      // remaining sources need no check here.
      if (mark_ == Mark::dirty) {
        break;
      }
    }
    if (mark_ == Mark::check) {
      mark_ = Mark::clean;
      return;
    }
  }
  recompute();
}

void NodeBase::recompute() {
  // Sources are dropped first, so only what this computation watches stays recorded. On a throw,
  // the mark is not cleared and the node is tried again later.
  dropSources();
  computing_ = true;
  // The scope-wide counter makes set and changedFromOutside throw, and makes flush return early,
  // while any node computes.
  ++scope_->computing_;
  bool changed = false;
  try {
    Ref ref(*this);
    changed = compute(ref);
  } catch (...) {
    computing_ = false;
    --scope_->computing_;
    throw;
  }
  computing_ = false;
  --scope_->computing_;
  mark_ = Mark::clean;
  if (changed) {
    valueChanged();
  }
}

void NodeBase::requireOutsideComputation() const {
  if (scope_->computing_ > 0) {
    throw async::StateError("A provider cannot change while providers compute");
  }
}

void NodeBase::changedFromOutside() {
  requireOutsideComputation();
  valueChanged();
  scope_->flush();
}

void NodeBase::valueChanged() {
  for (NodeBase* dependent : std::vector<NodeBase*>(dependents_)) {
    dependent->markDirty();
  }
  // changeQueued_ keeps a node in changed_ at most once until notifyObservers clears the flag.
  if ((!watchers_.empty() || hasListeners()) && !changeQueued_) {
    changeQueued_ = true;
    scope_->changed_.push_back(this);
  }
}

void NodeBase::markDirty() {
  // Only a node that was clean passes check on to its dependents, because otherwise they were
  // marked when it stopped being clean.
  const bool wasClean = mark_ == Mark::clean;
  mark_ = Mark::dirty;
  if (wasClean) {
    for (NodeBase* dependent : dependents_) {
      dependent->markCheck();
    }
  }
  queueRefresh();
}

void NodeBase::markCheck() {
  if (mark_ != Mark::clean) {
    queueRefresh();  // a node left dirty by a failure is tried again
    return;
  }
  mark_ = Mark::check;
  for (NodeBase* dependent : dependents_) {
    dependent->markCheck();
  }
  queueRefresh();
}

void NodeBase::queueRefresh() {
  // Only eager nodes are queued; lazy ones wait until someone reads them.
  if (isEager() && !refreshQueued_) {
    refreshQueued_ = true;
    scope_->toRefresh_.push_back(this);
  }
}

void NodeBase::addSource(NodeBase& source) {
  // A source watched twice in one computation is recorded once.
  if (std::find(sources_.begin(), sources_.end(), &source) != sources_.end()) {
    return;
  }
  sources_.push_back(&source);
  source.dependents_.push_back(this);
}

void NodeBase::dropSources() {
  for (NodeBase* source : sources_) {
    eraseOne(source->dependents_, this);
  }
  sources_.clear();
}

void NodeBase::addWatcher(Dependent& dependent) {
  watchers_.push_back(&dependent);
}

void NodeBase::removeWatcher(Dependent& dependent) {
  eraseOne(watchers_, &dependent);
}

void NodeBase::notifyObservers() {
  changeQueued_ = false;
  for (Dependent* watcher : std::vector<Dependent*>(watchers_)) {
    watcher->providersChanged();
  }
  notifyListeners();
}

}  // namespace jw::state::detail
