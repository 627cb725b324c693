#pragma once

#include <memory>

#include "platform/async/errors.h"
#include "platform/async/event_loop.h"
#include "platform/async/future.h"

namespace jw::async {

// A future that completes after `duration` on the current loop's clock.
Future<void> delay(Duration duration);

// Completes as `future` does, or fails with a TimeoutError once `duration` has passed first. The
// inner operation goes on; its late result, value or failure, is dropped.
template <typename T>
Future<T> timeout(Future<T> future, Duration duration) {
  Completer<T> completer;
  EventLoop& loop = EventLoop::current();
  const TimerId timer = loop.startTimer(duration, [completer]() mutable {
    if (!completer.isCompleted()) {
      completer.completeError(TimeoutError("Future not completed"));
    }
  });
  future.onComplete([completer, timer, &loop](const Future<T>& settled) mutable {
    loop.cancelTimer(timer);
    if (completer.isCompleted()) {
      return;
    }
    if (settled.hasError()) {
      completer.completeError(settled.error());
    } else if constexpr (std::is_void_v<T>) {
      completer.complete();
    } else {
      completer.complete(settled.value());
    }
  });
  return completer.future();
}

}  // namespace jw::async
