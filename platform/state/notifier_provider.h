#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "platform/state/notifier.h"
#include "platform/state/root_scope.h"

namespace jw::state {

// Holds one notifier of type N (derived from Notifier<S>) per scope, made at the provider's first
// use; its value is the notifier's state. RootScope::notifier gives the notifier itself, for its
// operations.
template <typename N>
class NotifierProvider {
 public:
  using Value = typename N::State;

  NotifierProvider() : create_([] { return std::make_unique<N>(); }) {}
  explicit NotifierProvider(std::function<std::unique_ptr<N>()> create)
      : create_(std::move(create)) {}

  class Node final : public detail::ValueNode<Value> {
   public:
    Node(RootScope& scope, const NotifierProvider& provider)
        : detail::ValueNode<Value>(scope), provider_(&provider) {}

    N& notifier() { return *notifier_; }

   private:
    bool compute(Ref&) override {
      if (!notifier_) {
        notifier_ = provider_->create_();
        notifier_->onChange_ = [this] {
          if (this->store(notifier_->state())) {
            this->changedFromOutside();
          }
        };
      }
      return this->store(notifier_->state());
    }

    const NotifierProvider* provider_;
    std::unique_ptr<N> notifier_;
  };

 private:
  std::function<std::unique_ptr<N>()> create_;
};

}  // namespace jw::state
