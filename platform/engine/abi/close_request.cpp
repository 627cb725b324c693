/*
 * A close request: request() starts the time limit and asks, answer() posts finish() for a later
 * turn, decline() stops the timer, and finish() calls close_ at most once.
 */
#include "platform/engine/abi/close_request.h"

#include <utility>

namespace jw::engine {

CloseRequest::CloseRequest(async::EventLoop& loop, async::Duration limit, Close close)
    : loop_(loop), limit_(limit), close_(std::move(close)) {}

CloseRequest::~CloseRequest() {
  if (timer_) {
    loop_.cancelTimer(*timer_);
  }
}

void CloseRequest::request(const Ask& ask) {
  if (closing_ || closed_ || timer_) {
    return;
  }
  // The timer is started before ask() so that a decline() made from within ask() finds the request
  // pending; when the timer fires it clears timer_ so that finish() does not cancel a timer that
  // already ran.
  timer_ = loop_.startTimer(limit_, [this] {
    timer_.reset();
    finish();
  });
  if (!ask()) {
    finish();
  }
}

void CloseRequest::answer() {
  if (closing_ || closed_) {
    return;
  }
  closing_ = true;
  loop_.post([weak = std::weak_ptr<CloseRequest*>(self_)] {
    if (const auto self = weak.lock()) {
      (*self)->finish();
    }
  });
}

void CloseRequest::decline() {
  if (closing_ || closed_ || !timer_) {
    return;
  }
  loop_.cancelTimer(*timer_);
  timer_.reset();
}

void CloseRequest::finish() {
  if (closed_) {
    return;
  }
  if (timer_) {
    loop_.cancelTimer(*timer_);
    timer_.reset();
  }
  closed_ = true;
  close_();
}

}  // namespace jw::engine
