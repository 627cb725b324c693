/*
 * Each entry point finds or makes the provider's node by its address, then refreshes it. Outside
 * entry points end with flush, so queued notifications go out before they return. The value is
 * copied before flush, so the caller gets it as of its refresh even if a listener run by flush
 * changes it.
 */
#pragma once

// The template members of RootScope and Ref; included by root_scope.h only.

#include <algorithm>
#include <utility>

namespace jw::state {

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
  // A dependent watches in one scope at a time; moving to another scope releases all its watches
  // in the old one.
  if (dependent.scope_ != this) {
    if (dependent.scope_ != nullptr) {
      dependent.scope_->release(dependent);
    }
    dependent.scope_ = this;
  }
  auto& watched = watches_[&dependent];
  // Watching the same provider again in one build records it once.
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
  // Node::set flushes itself when the value changes.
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
  // If the source's refresh throws, no dependency is recorded.
  source.refresh();
  node_->addSource(source);
  return source.value();
}

template <typename P>
typename P::Value Ref::read(const P& provider) {
  // Records no source, so a later change of this provider does not recompute the reader.
  auto& source = node_->scope().nodeOf(provider);
  source.refresh();
  return source.value();
}

}  // namespace jw::state
