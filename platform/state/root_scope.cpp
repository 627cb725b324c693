/*
 * Holds the non-template parts of RootScope: teardown, releasing a dependent's watches, and flush,
 * which drains the refresh and change queues in rounds. Each round refreshes every queued node and
 * then notifies the nodes that changed. Failures are reported per node, so one failure does not
 * stop the rest.
 */
#include "platform/state/root_scope.h"

#include "platform/async/event_loop.h"

namespace jw::state {

Dependent::~Dependent() {
  if (scope_ != nullptr) {
    scope_->release(*this);
  }
}

RootScope::~RootScope() {
  // Detaches the dependents, so their destructors do not call release on a scope that is gone.
  for (auto& [dependent, watched] : watches_) {
    dependent->scope_ = nullptr;
  }
  watches_.clear();
  toRefresh_.clear();
  changed_.clear();
  nodes_.clear();
}

void RootScope::release(Dependent& dependent) {
  const auto found = watches_.find(&dependent);
  if (found != watches_.end()) {
    for (detail::NodeBase* node : found->second) {
      node->removeWatcher(dependent);
    }
    watches_.erase(found);
  }
  dependent.scope_ = nullptr;
}

void RootScope::flush() {
  // A nested call, such as a set from a listener, only queues its work; the running loop picks it
  // up.
  if (flushing_ || computing_ > 0) {
    return;
  }
  flushing_ = true;
  while (!toRefresh_.empty() || !changed_.empty()) {
    // Nodes queued while these refresh are refreshed in the same round.
    for (std::size_t i = 0; i < toRefresh_.size(); ++i) {
      detail::NodeBase* node = toRefresh_[i];
      node->refreshDequeued();
      try {
        node->refresh();
      } catch (...) {
        report(std::current_exception());
      }
    }
    toRefresh_.clear();
    // Everything is up to date: only now may watchers and listeners look.
    std::vector<detail::NodeBase*> changed;
    changed.swap(changed_);
    for (detail::NodeBase* node : changed) {
      try {
        node->notifyObservers();
      } catch (...) {
        report(std::current_exception());
      }
    }
  }
  flushing_ = false;
  // With no event loop, the first failure is rethrown once flushing ends, and any later ones are
  // dropped.
  if (firstUnreported_) {
    std::rethrow_exception(std::exchange(firstUnreported_, nullptr));
  }
}

void RootScope::report(std::exception_ptr error) {
  if (auto* loop = async::EventLoop::currentOrNull()) {
    loop->reportUncaught(std::move(error));
  } else if (!firstUnreported_) {
    firstUnreported_ = std::move(error);
  }
}

}  // namespace jw::state
