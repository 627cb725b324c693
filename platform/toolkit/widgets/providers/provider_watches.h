#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>

#include "platform/state/dependent.h"
#include "platform/state/listen_subscription.h"
#include "platform/state/root_scope.h"

namespace jw::ui {

class Element;

// What one element watches and listens to in the state container. Made at the element's first
// watch or listen, dropped when it leaves the tree. Watches are those of the element's latest
// build: each build starts by dropping the previous ones. A listen is made once per provider and
// kept across builds, with the callback of the latest build. Event loop thread only.
class ProviderWatches final : public state::Dependent {
 public:
  ProviderWatches(Element& element, state::RootScope& scope) : element_(element), scope_(scope) {}
  ~ProviderWatches() override;

  state::RootScope& scope() const { return scope_; }

  template <typename P>
  typename P::Value watch(const P& provider) {
    return scope_.watch(*this, provider);
  }

  template <typename P>
  void listen(const P& provider, std::function<void(const typename P::Value&)> onChange) {
    using Callback = std::function<void(const typename P::Value&)>;
    Listening& listening = listens_[&provider];
    if (listening.callback != nullptr) {
      *std::static_pointer_cast<Callback>(listening.callback) = std::move(onChange);
      return;
    }
    auto callback = std::make_shared<Callback>(std::move(onChange));
    listening.callback = callback;
    listening.subscription =
        scope_.listen(provider, [callback](const typename P::Value& value) { (*callback)(value); });
  }

  // A build begins: only what it watches stays watched.
  void beforeBuild() { scope_.release(*this); }

  void providersChanged() override;

 private:
  struct Listening {
    std::shared_ptr<void> callback;
    state::ListenSubscription subscription;
  };

  Element& element_;
  state::RootScope& scope_;
  std::unordered_map<const void*, Listening> listens_;
};

}  // namespace jw::ui
