#pragma once

#include <functional>
#include <utility>

#include "platform/state/root_scope.h"

namespace jw::state {

// A value computed from the providers its computation watches, and computed again from scratch
// when one of them changes. T is compared with == to tell whether it changed (for a shared
// list: the same handle).
template <typename T>
class ComputedProvider {
 public:
  using Value = T;

  explicit ComputedProvider(std::function<T(Ref&)> compute) : compute_(std::move(compute)) {}

  class Node final : public detail::ValueNode<T> {
   public:
    Node(RootScope& scope, const ComputedProvider& provider)
        : detail::ValueNode<T>(scope), provider_(&provider) {}

   private:
    bool compute(Ref& ref) override { return this->store(provider_->compute_(ref)); }

    const ComputedProvider* provider_;
  };

 private:
  std::function<T(Ref&)> compute_;
};

}  // namespace jw::state
