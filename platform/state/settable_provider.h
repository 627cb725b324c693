#pragma once

#include <functional>
#include <utility>

#include "platform/state/root_scope.h"

namespace jw::state {

// A value set from outside (RootScope::set). It starts at the value its start computation gives;
// when a provider that computation watched changes, the value goes back to a fresh start value,
// dropping what was set.
template <typename T>
class SettableProvider {
 public:
  using Value = T;

  explicit SettableProvider(T start) : start_([value = std::move(start)](Ref&) { return value; }) {}
  explicit SettableProvider(std::function<T(Ref&)> start) : start_(std::move(start)) {}

  class Node final : public detail::ValueNode<T> {
   public:
    Node(RootScope& scope, const SettableProvider& provider)
        : detail::ValueNode<T>(scope), provider_(&provider) {}

    void set(T value) {
      this->requireOutsideComputation();
      this->refresh();  // a start value that is due applies first, so the value set wins
      if (this->store(std::move(value))) {
        this->changedFromOutside();
      }
    }

   private:
    bool compute(Ref& ref) override { return this->store(provider_->start_(ref)); }

    const SettableProvider* provider_;
  };

 private:
  std::function<T(Ref&)> start_;
};

}  // namespace jw::state
