#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/async/event_loop.h"

namespace jw::engine {

// The window's close request as every back end handles it: the application is asked first and
// answers with answer(), then or later; without an answer within `limit` the window closes
// anyway. Lives on the event loop's thread.
class CloseRequest {
 public:
  using Close = std::function<void()>;
  // Tells the application; false when it cannot be told (the window then closes at once).
  using Ask = std::function<bool()>;

  CloseRequest(async::EventLoop& loop, async::Duration limit, Close close);
  ~CloseRequest();
  CloseRequest(const CloseRequest&) = delete;
  CloseRequest& operator=(const CloseRequest&) = delete;

  // The user asks to close. A request while one is pending, or after closing, changes nothing.
  void request(const Ask& ask);
  // The application wants the window closed: `close` runs once, on a later turn of the loop.
  void answer();
  // The application keeps the window open: the pending request ends without closing, and the
  // next request asks again. Changes nothing without a pending request or once closing.
  void decline();

  bool pending() const { return timer_.has_value(); }
  bool closed() const { return closed_; }

 private:
  void finish();

  async::EventLoop& loop_;
  const async::Duration limit_;
  Close close_;
  std::optional<async::TimerId> timer_;
  bool closing_ = false;
  bool closed_ = false;
  // Tasks posted by answer() check it: the request may be gone before they run.
  std::shared_ptr<CloseRequest*> self_ = std::make_shared<CloseRequest*>(this);
};

}  // namespace jw::engine
