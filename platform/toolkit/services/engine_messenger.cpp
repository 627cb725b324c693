#include "platform/toolkit/services/engine_messenger.h"

#include <atomic>
#include <utility>

#include "platform/async/errors.h"

namespace jw::ui {
namespace {

// A message's reply: sent back through the engine at most once, from whichever thread answers;
// dropped unanswered, it answers "not handled".
class PendingReply {
 public:
  PendingReply(const JwEngineApi& api, JwReplyHandle* handle) : api_(api), handle_(handle) {}
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;
  ~PendingReply() { answer({}); }

  void answer(const channels::Bytes& reply) {
    if (answered_.exchange(true)) {
      return;
    }
    api_.send_reply(api_.engine, handle_, reply.data(), reply.size());
  }

 private:
  const JwEngineApi& api_;
  JwReplyHandle* handle_;
  std::atomic<bool> answered_{false};
};

// The messenger awaiting each reply. Ids count up over the whole run, so a reply that outlives
// its messenger finds nobody under its id.
std::map<std::uintptr_t, EngineMessenger*>& awaiting() {
  static std::map<std::uintptr_t, EngineMessenger*> messengers;
  return messengers;
}
std::uintptr_t nextReplyId = 1;

}  // namespace

EngineMessenger::EngineMessenger(const JwEngineApi& api) : api_(api) {}

EngineMessenger::~EngineMessenger() {
  for (const auto& [id, reply] : awaited_) {
    awaiting().erase(id);
  }
  for (const auto& [channel, route] : routes_) {
    if (route->handler) {
      api_.set_channel_handler(api_.engine, channel.c_str(), nullptr, nullptr);
    }
  }
}

void EngineMessenger::send(std::string channel, channels::Bytes message,
                           channels::BinaryReply onReply) {
  if (!onReply) {
    api_.send_message(api_.engine, channel.c_str(), message.data(), message.size(), nullptr,
                      nullptr);
    return;
  }
  const std::uintptr_t id = nextReplyId++;
  awaited_.emplace(id, std::move(onReply));
  awaiting().emplace(id, this);
  void* user = reinterpret_cast<void*>(id);
  if (api_.send_message(api_.engine, channel.c_str(), message.data(), message.size(),
                        &EngineMessenger::receiveReply, user) != JW_OK) {
    // Refused at once: the sender hears "not handled" on the loop, as from an answer.
    api_.post_task(api_.engine, &EngineMessenger::replyNotHandled, user);
  }
}

void EngineMessenger::receiveReply(void* user, const std::uint8_t* data, std::size_t size) {
  const auto id = reinterpret_cast<std::uintptr_t>(user);
  const auto owner = awaiting().find(id);
  if (owner == awaiting().end()) {
    return;
  }
  auto& awaited = owner->second->awaited_;
  awaiting().erase(owner);
  const auto found = awaited.find(id);
  channels::BinaryReply onReply = std::move(found->second);
  awaited.erase(found);
  onReply(channels::Bytes(data, data + size));
}

void EngineMessenger::replyNotHandled(void* id) {
  receiveReply(id, nullptr, 0);
}

void EngineMessenger::setHandler(std::string channel, channels::BinaryHandler handler) {
  std::unique_ptr<Route>& route = routes_[channel];
  if (!route) {
    route = std::make_unique<Route>(Route{&api_, nullptr});
  }
  const bool wasSet = static_cast<bool>(route->handler);
  if (static_cast<bool>(handler) != wasSet) {
    const JwResult result =
        handler ? api_.set_channel_handler(api_.engine, channel.c_str(), &EngineMessenger::deliver,
                                           route.get())
                : api_.set_channel_handler(api_.engine, channel.c_str(), nullptr, nullptr);
    if (result != JW_OK) {
      throw async::StateError("the engine refused the handler of channel \"" + channel + "\"");
    }
  }
  route->handler = std::move(handler);
}

void EngineMessenger::deliver(void* user, const std::uint8_t* message, std::size_t size,
                              JwReplyHandle* handle) {
  const Route& route = *static_cast<Route*>(user);
  auto pending = std::make_shared<PendingReply>(*route.api, handle);
  if (!route.handler) {
    return;  // removed since the engine routed the message: `pending` answers "not handled"
  }
  // A copy: the handler may replace or remove itself while it runs.
  const channels::BinaryHandler handler = route.handler;
  handler(channels::Bytes(message, message + size),
          [pending](channels::Bytes reply) { pending->answer(reply); });
}

}  // namespace jw::ui
