#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/state/listen_subscription.h"

namespace jw::state {

class Dependent;
class Ref;
class RootScope;

namespace detail {

// The state of one provider in a scope, and its place in the dependency graph. A change marks
// the nodes that watch it, directly as dirty and further down as to be checked; refresh() brings
// a node up to date by refreshing what it watched first, so a node never computes from a
// half-updated mix, and computes at most once per change. On the event loop only.
class NodeBase {
 public:
  explicit NodeBase(RootScope& scope) : scope_(&scope) {}
  NodeBase(const NodeBase&) = delete;
  NodeBase& operator=(const NodeBase&) = delete;
  virtual ~NodeBase() = default;

  // Computes the node when it is dirty, or when something it watched has changed; a throwing
  // computation leaves it dirty and rethrows.
  void refresh();
  // Whether the scope brings this node up to date after every change: it has watchers or
  // listeners, or holds a stream subscription that must follow what it watches.
  bool isEager() const { return !watchers_.empty() || hasListeners() || followsSources(); }

  void addWatcher(Dependent& dependent);
  void removeWatcher(Dependent& dependent);
  void notifyObservers();
  void refreshDequeued() { refreshQueued_ = false; }

 protected:
  // Computes the value from scratch, watching through `ref`; returns whether it changed.
  virtual bool compute(Ref& ref) = 0;
  virtual bool hasListeners() const = 0;
  virtual void notifyListeners() = 0;
  virtual bool followsSources() const { return false; }

  // Throws StateError while providers compute: a computation changes nothing.
  void requireOutsideComputation() const;
  // For a value replaced from outside (set, stream event, notifier): tells every watcher.
  void changedFromOutside();
  RootScope& scope() const { return *scope_; }

 private:
  friend class ::jw::state::Ref;
  enum class Mark : std::uint8_t { clean, check, dirty };

  void recompute();
  void valueChanged();
  void markDirty();
  void markCheck();
  void queueRefresh();
  void addSource(NodeBase& source);
  void dropSources();

  RootScope* scope_;
  Mark mark_ = Mark::dirty;
  bool computing_ = false;
  bool refreshQueued_ = false;
  bool changeQueued_ = false;
  std::vector<NodeBase*> sources_;     // watched at the latest computation, in order
  std::vector<NodeBase*> dependents_;  // the nodes that watch this one
  std::vector<Dependent*> watchers_;   // outside dependents
};

// A node holding a value of type T and its listeners.
template <typename T>
class ValueNode : public NodeBase {
 public:
  using NodeBase::NodeBase;

  bool hasValue() const { return value_ != nullptr; }
  const T& value() const { return *value_; }

  ListenSubscription listen(std::function<void(const T&)> onChange) {
    auto slot = std::make_shared<Slot>(*this, std::move(onChange));
    listeners_.push_back(slot);
    return ListenSubscription(slot);
  }

 protected:
  // Stores `next`; true when it differs from the value held before.
  bool store(T next) {
    if (value_ && *value_ == next) {
      return false;
    }
    value_ = std::make_shared<const T>(std::move(next));
    return true;
  }
  bool hasListeners() const override { return !listeners_.empty(); }
  void notifyListeners() override {
    const auto value = value_;  // the value of this change, even if a listener sets another
    for (const auto& slot : std::vector<std::shared_ptr<Slot>>(listeners_)) {
      if (slot->node != nullptr) {
        slot->onChange(*value);
      }
    }
  }

 private:
  struct Slot final : ListenerSlot {
    Slot(ValueNode& owner, std::function<void(const T&)> callback)
        : node(&owner), onChange(std::move(callback)) {}
    void cancel() override {
      if (auto* owner = std::exchange(node, nullptr)) {
        auto& list = owner->listeners_;
        list.erase(std::find_if(list.begin(), list.end(),
                                [this](const auto& slot) { return slot.get() == this; }));
      }
    }
    ValueNode* node;
    std::function<void(const T&)> onChange;
  };

  std::shared_ptr<const T> value_;
  std::vector<std::shared_ptr<Slot>> listeners_;
};

}  // namespace detail
}  // namespace jw::state
