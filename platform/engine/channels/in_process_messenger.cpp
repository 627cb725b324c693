#include "platform/engine/channels/in_process_messenger.h"

#include <atomic>
#include <unordered_map>

namespace jw::channels {

namespace {

// The handlers of both sides. Only tasks on the loop touch it.
struct Routes {
  std::unordered_map<std::string, BinaryHandler> handlers[2];
};

// One message's reply: delivered at most once, through the loop, from whichever thread replies.
// Dropped unanswered, it answers "not handled" so that the sender never waits forever.
class PendingReply {
 public:
  PendingReply(async::EventLoop& loop, BinaryReply onReply)
      : loop_(&loop), onReply_(std::move(onReply)) {}
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;
  ~PendingReply() { deliver({}); }

  void deliver(Bytes reply) {
    if (replied_.exchange(true) || !onReply_) {
      return;
    }
    loop_->post([onReply = std::move(onReply_), reply = std::move(reply)]() mutable {
      onReply(std::move(reply));
    });
  }

 private:
  async::EventLoop* loop_;
  BinaryReply onReply_;
  std::atomic<bool> replied_{false};
};

}  // namespace

class InProcessMessenger::Side final : public Messenger {
 public:
  Side(async::EventLoop& loop, std::shared_ptr<Routes> routes, int self)
      : loop_(&loop), routes_(std::move(routes)), self_(self) {}

  void send(std::string channel, Bytes message, BinaryReply onReply) override {
    loop_->post([loop = loop_, weakRoutes = std::weak_ptr<Routes>(routes_), peer = 1 - self_,
                 channel = std::move(channel), message = std::move(message),
                 onReply = std::move(onReply)]() mutable {
      auto reply = std::make_shared<PendingReply>(*loop, std::move(onReply));
      auto routes = weakRoutes.lock();
      if (!routes) {
        return;
      }
      const auto found = routes->handlers[peer].find(channel);
      if (found == routes->handlers[peer].end()) {
        return;  // `reply` goes unanswered: "not handled"
      }
      BinaryHandler handler = found->second;  // a copy: the handler may replace itself
      handler(std::move(message), [reply](Bytes bytes) { reply->deliver(std::move(bytes)); });
    });
  }

  void setHandler(std::string channel, BinaryHandler handler) override {
    auto& table = routes_->handlers[self_];
    if (handler) {
      table[std::move(channel)] = std::move(handler);
    } else {
      table.erase(channel);
    }
  }

 private:
  async::EventLoop* loop_;
  std::shared_ptr<Routes> routes_;
  int self_;
};

InProcessMessenger::InProcessMessenger(async::EventLoop& loop) {
  auto routes = std::make_shared<Routes>();
  app_ = std::make_unique<Side>(loop, routes, 0);
  native_ = std::make_unique<Side>(loop, routes, 1);
}

InProcessMessenger::~InProcessMessenger() = default;

Messenger& InProcessMessenger::appSide() {
  return *app_;
}
Messenger& InProcessMessenger::nativeSide() {
  return *native_;
}

}  // namespace jw::channels
