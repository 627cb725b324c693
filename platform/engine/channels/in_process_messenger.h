#pragma once

#include <memory>

#include "platform/async/event_loop.h"
#include "platform/engine/channels/messenger.h"

namespace jw::channels {

// Both sides of the channels within one process, on one event loop: what the app side sends
// reaches the native side's handler, and the other way round. Every delivery, message or reply,
// is posted to the loop, so a handler may reply from another thread. A handler that drops its
// reply without calling it answers with the empty "not handled" reply.
class InProcessMessenger {
 public:
  explicit InProcessMessenger(async::EventLoop& loop);
  ~InProcessMessenger();
  InProcessMessenger(const InProcessMessenger&) = delete;
  InProcessMessenger& operator=(const InProcessMessenger&) = delete;

  Messenger& appSide();
  Messenger& nativeSide();

 private:
  class Side;
  std::unique_ptr<Side> app_;
  std::unique_ptr<Side> native_;
};

}  // namespace jw::channels
