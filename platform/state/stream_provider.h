#pragma once

#include <exception>
#include <functional>
#include <utility>

#include "platform/async/stream.h"
#include "platform/state/async_value.h"
#include "platform/state/root_scope.h"

namespace jw::state {

// The latest event of a stream as an asynchronous value: loading until the first data, then the
// latest data or error. When a provider its computation watched changes, it cancels its
// subscription, is loading again (keeping the latest data and error), makes the new stream and
// subscribes to it, so that its state follows only the stream it subscribed last. A computation
// that throws gives the error state. The stream's end changes nothing.
template <typename T>
class StreamProvider {
 public:
  using Value = AsyncValue<T>;

  explicit StreamProvider(std::function<async::Stream<T>(Ref&)> create)
      : create_(std::move(create)) {}

  class Node final : public detail::ValueNode<AsyncValue<T>> {
   public:
    Node(RootScope& scope, const StreamProvider& provider)
        : detail::ValueNode<AsyncValue<T>>(scope), provider_(&provider) {}
    ~Node() override { subscription_.cancel(); }

   private:
    bool compute(Ref& ref) override {
      subscription_.cancel();
      bool changed =
          this->store(this->hasValue() ? this->value().reloading() : AsyncValue<T>::loading());
      try {
        const async::Stream<T> stream = provider_->create_(ref);
        subscription_ = stream.listen(
            [this](const T& data) { deliver(AsyncValue<T>::data(data)); },
            [this](std::exception_ptr error) { deliver(this->value().withError(error)); });
      } catch (...) {
        changed = this->store(this->value().withError(std::current_exception())) || changed;
      }
      return changed;
    }
    bool followsSources() const override { return true; }

    void deliver(AsyncValue<T> next) {
      if (this->store(std::move(next))) {
        this->changedFromOutside();
      }
    }

    const StreamProvider* provider_;
    async::StreamSubscription subscription_;
  };

 private:
  std::function<async::Stream<T>(Ref&)> create_;
};

}  // namespace jw::state
