#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/state/dependent.h"
#include "platform/state/listen_subscription.h"
#include "platform/state/node.h"
#include "platform/state/ref.h"

namespace jw::state {

// Owns the state of every provider for the run. A provider's state is made at its first use
// (watch, read, listen, set) and lives as long as the scope; providers are identified by their
// address and must outlive the scope (they are globals, or members of a global family).
//
// Recomputation is lazy and glitch-free: a change marks what depends on it, and a provider is
// computed again only when it is used, or when something outside watches or listens to it (or
// it follows a stream), then once per change, from up-to-date values. A value equal to the
// previous one notifies nobody. On the event loop only; a failure of a computation or a
// listener met while the scope brings watched providers up to date goes to the loop's handler
// for uncaught errors.
class RootScope {
 public:
  RootScope() = default;
  RootScope(const RootScope&) = delete;
  RootScope& operator=(const RootScope&) = delete;
  ~RootScope();

  // The current value, once; nothing is recorded.
  template <typename P>
  typename P::Value read(const P& provider);
  // The current value; `dependent` is told of every change until it is released (dependent.h).
  template <typename P>
  typename P::Value watch(Dependent& dependent, const P& provider);
  // Calls `onChange` with each new value (not with the current one) until the subscription ends.
  template <typename P>
  ListenSubscription listen(const P& provider,
                            std::function<void(const typename P::Value&)> onChange);
  // Sets a settable provider's value; watchers are told before it returns.
  template <typename P, typename V>
  void set(const P& provider, V&& value);
  // The notifier that a notifier provider holds, made at the first use.
  template <typename P>
  auto& notifier(const P& provider);

  // Drops every watch of `dependent`.
  void release(Dependent& dependent);

 private:
  friend class Ref;
  friend class detail::NodeBase;

  template <typename P>
  typename P::Node& nodeOf(const P& provider);
  void flush();
  void report(std::exception_ptr error);

  std::unordered_map<const void*, std::unique_ptr<detail::NodeBase>> nodes_;
  std::unordered_map<Dependent*, std::vector<detail::NodeBase*>> watches_;
  std::vector<detail::NodeBase*> toRefresh_;
  std::vector<detail::NodeBase*> changed_;
  std::exception_ptr firstUnreported_;
  int computing_ = 0;
  bool flushing_ = false;
};

template <typename P>
typename P::Node& RootScope::nodeOf(const P& provider) {
  auto& slot = nodes_[&provider];
  if (!slot) {
    slot = std::make_unique<typename P::Node>(*this, provider);
  }
  return static_cast<typename P::Node&>(*slot);
}

template <typename P>
typename P::Value RootScope::read(const P& provider) {
  auto& node = nodeOf(provider);
  node.refresh();
  typename P::Value value = node.value();
  flush();
  return value;
}

template <typename P>
typename P::Value RootScope::watch(Dependent& dependent, const P& provider) {
  auto& node = nodeOf(provider);
  node.refresh();
  if (dependent.scope_ != this) {
    if (dependent.scope_ != nullptr) {
      dependent.scope_->release(dependent);
    }
    dependent.scope_ = this;
  }
  auto& watched = watches_[&dependent];
  if (std::find(watched.begin(), watched.end(), &node) == watched.end()) {
    watched.push_back(&node);
    node.addWatcher(dependent);
  }
  typename P::Value value = node.value();
  flush();
  return value;
}

template <typename P>
ListenSubscription RootScope::listen(const P& provider,
                                     std::function<void(const typename P::Value&)> onChange) {
  auto& node = nodeOf(provider);
  node.refresh();
  auto subscription = node.listen(std::move(onChange));
  flush();
  return subscription;
}

template <typename P, typename V>
void RootScope::set(const P& provider, V&& value) {
  nodeOf(provider).set(std::forward<V>(value));
}

template <typename P>
auto& RootScope::notifier(const P& provider) {
  auto& node = nodeOf(provider);
  node.refresh();
  flush();
  return node.notifier();
}

template <typename P>
typename P::Value Ref::watch(const P& provider) {
  auto& source = node_->scope().nodeOf(provider);
  source.refresh();
  node_->addSource(source);
  return source.value();
}

template <typename P>
typename P::Value Ref::read(const P& provider) {
  auto& source = node_->scope().nodeOf(provider);
  source.refresh();
  return source.value();
}

}  // namespace jw::state
