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

}  // namespace jw::state

#include "platform/state/root_scope_impl.h"
