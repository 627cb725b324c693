#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/async/errors.h"
#include "platform/async/event_loop.h"

namespace jw::async {

template <typename T>
class Future;
template <typename T>
class Completer;

namespace detail {

// What every future's shared state has, whatever its value type: completion, the error, the
// continuations waiting for it, and the bookkeeping that reports a failure nobody awaits.
class FutureStateBase {
 public:
  explicit FutureStateBase(EventLoop& loop) : loop_(&loop) {}
  FutureStateBase(const FutureStateBase&) = delete;
  FutureStateBase& operator=(const FutureStateBase&) = delete;

  bool isDone() const noexcept { return done_; }
  bool hasError() const noexcept { return error_ != nullptr; }
  const std::exception_ptr& error() const noexcept { return error_; }
  EventLoop& loop() const noexcept { return *loop_; }

  // Runs `continuation` from the event loop once the state is complete (at once queued when it
  // already is). Attaching counts as handling a failure.
  void onComplete(Task continuation) {
    observed_ = true;
    if (done_) {
      loop_->post(std::move(continuation));
    } else {
      continuations_.push_back(std::move(continuation));
    }
  }

  void retainHandle() noexcept { ++handles_; }
  void releaseHandle() {
    --handles_;
    reportIfUnhandled();
  }
  long handles() const noexcept { return handles_; }

  void setError(std::exception_ptr error) {
    markDone();
    error_ = std::move(error);
    finish();
  }

 protected:
  void markDone() {
    if (done_) {
      throw StateError("Future already completed");
    }
    done_ = true;
  }

  void finish() {
    auto continuations = std::move(continuations_);
    continuations_.clear();
    for (auto& continuation : continuations) {
      loop_->post(std::move(continuation));
    }
    reportIfUnhandled();
  }

 private:
  // A failed future that nobody awaited and nobody can await any more goes to the loop's handler,
  // once.
  void reportIfUnhandled() {
    if (done_ && error_ && !observed_ && !reported_ && handles_ == 0) {
      reported_ = true;
      loop_->post([loop = loop_, error = error_] { loop->reportUncaught(error); });
    }
  }

  EventLoop* loop_;
  std::exception_ptr error_;
  std::vector<Task> continuations_;
  long handles_ = 0;
  bool done_ = false;
  bool observed_ = false;
  bool reported_ = false;
};

template <typename T>
class FutureState : public FutureStateBase {
 public:
  using FutureStateBase::FutureStateBase;

  void setValue(T value) {
    markDone();
    value_.emplace(std::move(value));
    finish();
  }
  T& value() {
    if (!isDone()) {
      throw StateError("Future not completed");
    }
    if (hasError()) {
      std::rethrow_exception(error());
    }
    return *value_;
  }

 private:
  std::optional<T> value_;
};

template <>
class FutureState<void> : public FutureStateBase {
 public:
  using FutureStateBase::FutureStateBase;

  void setValue() {
    markDone();
    finish();
  }
  void value() {
    if (!isDone()) {
      throw StateError("Future not completed");
    }
    if (hasError()) {
      std::rethrow_exception(error());
    }
  }
};

template <typename T>
using StatePtr = std::shared_ptr<FutureState<T>>;

template <typename T>
StatePtr<T> makeState() {
  return std::make_shared<FutureState<T>>(EventLoop::current());
}

template <typename T>
struct PromiseBase {
  StatePtr<T> state = makeState<T>();

  Future<T> get_return_object();
  std::suspend_never initial_suspend() noexcept { return {}; }
  std::suspend_never final_suspend() noexcept { return {}; }
  void unhandled_exception() { state->setError(std::current_exception()); }
};

template <typename T>
struct Promise : PromiseBase<T> {
  void return_value(T value) { this->state->setValue(std::move(value)); }
};

template <>
struct Promise<void> : PromiseBase<void> {
  void return_void() { state->setValue(); }
};

}  // namespace detail

// The result of an asynchronous operation and the return type of coroutines. A coroutine starts
// at once; `co_await` resumes the awaiting coroutine from the event loop with the value, or
// rethrows the failure. Copies share one result.
template <typename T>
class [[nodiscard]] Future {
 public:
  using promise_type = detail::Promise<T>;
  using value_type = T;

  explicit Future(detail::StatePtr<T> state) : state_(std::move(state)) { state_->retainHandle(); }
  Future(const Future& other) : Future(other.state_) {}
  Future(Future&& other) noexcept : state_(std::move(other.state_)) {}
  Future& operator=(Future other) noexcept {
    std::swap(state_, other.state_);
    return *this;
  }
  ~Future() {
    if (state_) {
      state_->releaseHandle();
    }
  }

  bool isDone() const noexcept { return state_->isDone(); }
  bool hasError() const noexcept { return state_->hasError(); }
  std::exception_ptr error() const noexcept { return state_->error(); }
  // The value of a completed future; rethrows its failure; StateError while it is running.
  decltype(auto) value() const { return state_->value(); }

  // Calls `callback` with this future from the event loop once it has completed.
  void onComplete(std::function<void(const Future&)> callback) const {
    state_->onComplete([self = *this, callback = std::move(callback)] { callback(self); });
  }

  auto operator co_await() const& noexcept { return Awaiter{*this, false}; }
  auto operator co_await() && noexcept { return Awaiter{std::move(*this), true}; }

 private:
  struct Awaiter {
    Future future;
    bool owned;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting) {
      future.state_->onComplete([waiting] { waiting.resume(); });
    }
    T await_resume() {
      if constexpr (std::is_void_v<T>) {
        future.state_->value();
      } else {
        // The only holder may take the value; otherwise each awaiter gets its own copy.
        if (owned && future.state_->handles() == 1) {
          return std::move(future.state_->value());
        }
        return future.state_->value();
      }
    }
  };

  detail::StatePtr<T> state_;
};

namespace detail {
template <typename T>
Future<T> PromiseBase<T>::get_return_object() {
  return Future<T>(state);
}
}  // namespace detail

// The producing side of a future, for bridging callbacks. Copies share one future.
template <typename T>
class Completer {
 public:
  Completer() : state_(detail::makeState<T>()) {}

  Future<T> future() const { return Future<T>(state_); }
  bool isCompleted() const noexcept { return state_->isDone(); }

  template <typename... Args>
  void complete(Args&&... args) {
    state_->setValue(std::forward<Args>(args)...);
  }
  void completeError(std::exception_ptr error) { state_->setError(std::move(error)); }
  template <typename E>
  void completeError(E error) {
    completeError(std::make_exception_ptr(std::move(error)));
  }

 private:
  detail::StatePtr<T> state_;
};

template <typename T>
Future<std::decay_t<T>> readyFuture(T&& value) {
  Completer<std::decay_t<T>> completer;
  completer.complete(std::forward<T>(value));
  return completer.future();
}

inline Future<void> readyFuture() {
  Completer<void> completer;
  completer.complete();
  return completer.future();
}

template <typename T>
Future<T> failedFuture(std::exception_ptr error) {
  Completer<T> completer;
  Future<T> future = completer.future();  // held before failing: not yet an unhandled failure
  completer.completeError(std::move(error));
  return future;
}

}  // namespace jw::async
