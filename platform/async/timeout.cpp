/*
 * Completes the returned future from a timer started on the current event loop once the duration
 * has passed.
 */
#include "platform/async/timeout.h"

namespace jw::async {

Future<void> delay(Duration duration) {
  Completer<void> completer;
  EventLoop::current().startTimer(duration, [completer]() mutable { completer.complete(); });
  return completer.future();
}

}  // namespace jw::async
