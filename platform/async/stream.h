#pragma once

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "platform/async/errors.h"
#include "platform/async/event_loop.h"
#include "platform/async/future.h"

namespace jw::async {

template <typename T>
class Stream;
template <typename T>
class StreamController;

using ErrorCallback = std::function<void(std::exception_ptr)>;
using DoneCallback = std::function<void()>;

namespace detail {

// One listener of a stream. Cancelling it drops its callbacks at once, so that no event reaches
// it afterwards, even one already queued.
class ListenerBase {
 public:
  virtual ~ListenerBase() = default;
  bool isActive() const noexcept { return active_; }
  virtual void deactivate() noexcept { active_ = false; }
  std::function<void()> onCancel;

 private:
  bool active_ = true;
};

template <typename T>
class Listener final : public ListenerBase {
 public:
  Listener(std::function<void(const T&)> onData, ErrorCallback onError, DoneCallback onDone)
      : callbacks_(std::make_shared<Callbacks>(
            Callbacks{std::move(onData), std::move(onError), std::move(onDone)})) {}

  void deliverData(const T& value) {
    if (auto keep = callbacks_; keep && keep->onData) {  // kept alive if the callback cancels
      keep->onData(value);
    }
  }
  void deliverError(const std::exception_ptr& error, EventLoop& loop) {
    auto keep = callbacks_;
    if (!keep) {
      return;
    }
    if (keep->onError) {
      keep->onError(error);
    } else {
      loop.reportUncaught(error);
    }
  }
  void deliverDone() {
    auto keep = callbacks_;
    if (!keep) {
      return;
    }
    deactivate();
    if (keep->onDone) {
      keep->onDone();
    }
  }
  void deactivate() noexcept override {
    ListenerBase::deactivate();
    callbacks_.reset();
  }

 private:
  struct Callbacks {
    std::function<void(const T&)> onData;
    ErrorCallback onError;
    DoneCallback onDone;
  };
  std::shared_ptr<Callbacks> callbacks_;
};

template <typename T>
struct Event {
  std::variant<T, std::exception_ptr, std::monostate> payload;  // data, error, done
};

// The shared core of a controller and its stream.
template <typename T>
class StreamCore : public std::enable_shared_from_this<StreamCore<T>> {
 public:
  StreamCore(bool broadcast, EventLoop& loop) : broadcast_(broadcast), loop_(&loop) {}

  bool broadcast() const noexcept { return broadcast_; }
  bool closed() const noexcept { return closed_; }
  bool hasListener() const noexcept { return !listeners_.empty(); }

  std::shared_ptr<Listener<T>> listen(std::function<void(const T&)> onData, ErrorCallback onError,
                                      DoneCallback onDone) {
    if (!broadcast_ && everListened_) {
      throw StateError("Stream has already been listened to.");
    }
    everListened_ = true;
    auto listener =
        std::make_shared<Listener<T>>(std::move(onData), std::move(onError), std::move(onDone));
    std::weak_ptr<StreamCore> weakCore = this->shared_from_this();
    std::weak_ptr<Listener<T>> weakListener = listener;
    listener->onCancel = [weakCore, weakListener] {
      if (auto core = weakCore.lock()) {
        core->removeListener(weakListener.lock());
      }
    };
    listeners_.push_back(listener);
    if (!broadcast_) {
      for (auto& event : buffered_) {
        dispatchTo(listener, std::move(event));
      }
      buffered_.clear();
    } else if (closed_) {
      dispatchTo(listener, Event<T>{std::monostate{}});
    }
    if (listeners_.size() == 1 && onListen) {
      onListen();
    }
    return listener;
  }

  void add(Event<T> event) {
    if (closed_) {
      throw StateError("Cannot add event after closing");
    }
    if (std::holds_alternative<std::monostate>(event.payload)) {
      closed_ = true;
    }
    if (listeners_.empty()) {
      if (!broadcast_ && !everListened_) {
        buffered_.push_back(std::move(event));
      }
      return;
    }
    // The last listener takes the event itself: an event can hold thousands of documents.
    const std::size_t last = listeners_.size() - 1;
    for (std::size_t i = 0; i < last; ++i) {
      dispatchTo(listeners_[i], event);
    }
    dispatchTo(listeners_[last], std::move(event));
    if (closed_) {
      listeners_.clear();
    }
  }

  std::function<void()> onListen;
  std::function<void()> onCancel;

 private:
  void dispatchTo(const std::shared_ptr<Listener<T>>& listener, Event<T> event) {
    loop_->post([listener, loop = loop_, event = std::move(event)] {
      switch (event.payload.index()) {
        case 0:
          listener->deliverData(std::get<0>(event.payload));
          break;
        case 1:
          listener->deliverError(std::get<1>(event.payload), *loop);
          break;
        default:
          listener->deliverDone();
          break;
      }
    });
  }

  void removeListener(const std::shared_ptr<Listener<T>>& listener) {
    const auto found = std::find(listeners_.begin(), listeners_.end(), listener);
    if (found == listeners_.end()) {
      return;
    }
    listeners_.erase(found);
    if (listeners_.empty() && onCancel) {
      auto callback = onCancel;
      callback();
    }
  }

  const bool broadcast_;
  EventLoop* loop_;
  bool closed_ = false;
  bool everListened_ = false;
  std::vector<std::shared_ptr<Listener<T>>> listeners_;
  std::vector<Event<T>> buffered_;
};

}  // namespace detail

// A listener's handle. Dropping it does not stop the listening; cancel() does, at once: no event
// reaches the listener afterwards, even from inside its own callback.
class StreamSubscription {
 public:
  StreamSubscription() = default;
  explicit StreamSubscription(std::shared_ptr<detail::ListenerBase> listener)
      : listener_(std::move(listener)) {}

  void cancel() {
    if (!listener_ || !listener_->isActive()) {
      return;
    }
    auto onCancel = std::move(listener_->onCancel);
    listener_->deactivate();
    if (onCancel) {
      onCancel();
    }
  }
  bool isActive() const noexcept { return listener_ && listener_->isActive(); }

 private:
  std::shared_ptr<detail::ListenerBase> listener_;
};

// A source of asynchronous events: data, errors and one final done. A single-subscription
// stream takes one listener and keeps what comes before it listens; a broadcast stream takes
// any number and gives each only what comes while it listens. Events arrive from the event loop.
template <typename T>
class Stream {
 public:
  using value_type = T;

  explicit Stream(std::shared_ptr<detail::StreamCore<T>> core) : core_(std::move(core)) {}

  bool isBroadcast() const noexcept { return core_->broadcast(); }

  // The listener is handed each event by reference: it copies what it keeps.
  StreamSubscription listen(std::function<void(const T&)> onData, ErrorCallback onError = nullptr,
                            DoneCallback onDone = nullptr) const {
    return StreamSubscription(
        core_->listen(std::move(onData), std::move(onError), std::move(onDone)));
  }

  // A stream of f(event) for each data event; a failure thrown by f becomes an error event and
  // the stream goes on.
  template <typename F>
  auto map(F f) const -> Stream<std::decay_t<std::invoke_result_t<F&, const T&>>>;

  // The first data event, or the first error; fails with a StateError when the stream ends empty.
  Future<T> first() const;

  // One data event, then done.
  static Stream fromValue(T value);

 private:
  template <typename>
  friend class Stream;
  std::shared_ptr<detail::StreamCore<T>> core_;
};

template <typename T>
class StreamController {
 public:
  explicit StreamController(bool broadcast = false)
      : core_(std::make_shared<detail::StreamCore<T>>(broadcast, EventLoop::current())) {}

  Stream<T> stream() const { return Stream<T>(core_); }
  void add(T value) { core_->add(detail::Event<T>{std::move(value)}); }
  void addError(std::exception_ptr error) { core_->add(detail::Event<T>{std::move(error)}); }
  void close() {
    if (!core_->closed()) {
      core_->add(detail::Event<T>{std::monostate{}});
    }
  }
  bool isClosed() const noexcept { return core_->closed(); }
  bool hasListener() const noexcept { return core_->hasListener(); }

  // Called when the first listener arrives, and when the last one cancels.
  void setOnListen(std::function<void()> callback) { core_->onListen = std::move(callback); }
  void setOnCancel(std::function<void()> callback) { core_->onCancel = std::move(callback); }

 private:
  std::shared_ptr<detail::StreamCore<T>> core_;
};

template <typename T>
template <typename F>
auto Stream<T>::map(F f) const -> Stream<std::decay_t<std::invoke_result_t<F&, const T&>>> {
  using U = std::decay_t<std::invoke_result_t<F&, const T&>>;
  StreamController<U> downstream(isBroadcast());
  // Until it is listened to, the downstream is held only by its handles, so dropping them all
  // ends the chain without a reference cycle. Once listened to, the upstream listener holds it,
  // so `source.map(f).listen(...)` goes on after the mapped stream itself is dropped; the hold
  // ends with the upstream subscription (cancel or done).
  std::weak_ptr<detail::StreamCore<U>> weakDown = downstream.stream().core_;
  auto upstreamSubscription = std::make_shared<StreamSubscription>();
  auto source = *this;
  downstream.setOnListen([source, weakDown, upstreamSubscription, f = std::move(f)]() mutable {
    auto down = weakDown.lock();
    if (!down) {
      return;
    }
    *upstreamSubscription = source.listen(
        [down, f](const T& value) mutable {
          if (down->closed()) {
            return;
          }
          try {
            down->add(detail::Event<U>{f(value)});
          } catch (...) {
            down->add(detail::Event<U>{std::current_exception()});
          }
        },
        [down](std::exception_ptr error) {
          if (!down->closed()) {
            down->add(detail::Event<U>{std::move(error)});
          }
        },
        [down] {
          if (!down->closed()) {
            down->add(detail::Event<U>{std::monostate{}});
          }
        });
  });
  downstream.setOnCancel([upstreamSubscription] { upstreamSubscription->cancel(); });
  return downstream.stream();
}

template <typename T>
Future<T> Stream<T>::first() const {
  Completer<T> completer;
  auto subscription = std::make_shared<StreamSubscription>();
  *subscription = listen(
      [completer, subscription](const T& value) mutable {
        subscription->cancel();
        completer.complete(value);
      },
      [completer, subscription](std::exception_ptr error) mutable {
        subscription->cancel();
        completer.completeError(std::move(error));
      },
      [completer]() mutable { completer.completeError(StateError("No element")); });
  return completer.future();
}

template <typename T>
Stream<T> Stream<T>::fromValue(T value) {
  StreamController<T> controller;
  controller.add(std::move(value));
  controller.close();
  return controller.stream();
}

}  // namespace jw::async
