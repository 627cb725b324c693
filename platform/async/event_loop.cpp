/*
 * Keeps a thread-local pointer to the current loop, set by bindToCurrentThread and restored by the
 * destructor. It also routes failures nobody awaits to a settable handler, or to standard error
 * when none is set.
 */
#include "platform/async/event_loop.h"

#include <cstdio>

#include "platform/async/errors.h"

namespace jw::async {
namespace {
thread_local EventLoop* currentLoop = nullptr;
}  // namespace

EventLoop::EventLoop() = default;

EventLoop::~EventLoop() {
  // The old binding comes back only while this loop is still the innermost one, so destroying an
  // outer loop first leaves the inner binding in place.
  if (bound_ && currentLoop == this) {
    currentLoop = previous_;
  }
}

void EventLoop::bindToCurrentThread() {
  previous_ = currentLoop;
  currentLoop = this;
  bound_ = true;
}

EventLoop& EventLoop::current() {
  if (currentLoop == nullptr) {
    throw StateError("No event loop runs on this thread");
  }
  return *currentLoop;
}

EventLoop* EventLoop::currentOrNull() noexcept {
  return currentLoop;
}

void EventLoop::setUncaughtErrorHandler(UncaughtErrorHandler handler) {
  uncaughtHandler_ = std::move(handler);
}

void EventLoop::reportUncaught(std::exception_ptr error) {
  if (uncaughtHandler_) {
    uncaughtHandler_(error);
    return;
  }
  std::fprintf(stderr, "Uncaught error: %s\n", errorText(error).c_str());
}

}  // namespace jw::async
