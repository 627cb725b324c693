/*
 * Bridges channels::Messenger to the registrar's C callbacks. send() hands a heap copy of the
 * reply callback to the registrar, which comes back through deliverReply. setHandler keeps one
 * Route per channel, whose address is registered as the callback's user data. receive() calls that
 * route's handler with a reply function backed by a shared PendingReply, which answers the
 * engine's handle empty if no reply went through.
 */
#include "platform/engine/win32/client/plugin_messenger.h"

#include <atomic>
#include <utility>

namespace jw::engine::win32 {
namespace {

// Answers the engine's reply handle exactly once: with the plugin's reply, or empty when the
// plugin let go of it without replying.
class PendingReply {
 public:
  PendingReply(JwPluginRegistrar& registrar, JwReplyHandle* handle)
      : registrar_(registrar), handle_(handle) {}
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;
  ~PendingReply() { deliver({}); }

  void deliver(const channels::Bytes& reply) {
    // The atomic exchange lets only the first deliver send, whether it comes from any thread or
    // from the destructor; later ones see null.
    if (JwReplyHandle* handle = handle_.exchange(nullptr)) {
      registrar_.send_reply(registrar_.host, handle, reply.data(), reply.size());
    }
  }

 private:
  JwPluginRegistrar& registrar_;
  std::atomic<JwReplyHandle*> handle_;
};

void deliverReply(void* user, const std::uint8_t* data, std::size_t size) {
  // Owns the callback that send() released to it and deletes it once it has been called.
  std::unique_ptr<channels::BinaryReply> reply(static_cast<channels::BinaryReply*>(user));
  (*reply)(channels::Bytes(data, data + size));
}

}  // namespace

PluginMessenger::PluginMessenger(JwPluginRegistrar& registrar) : registrar_(registrar) {}

// Clears each handler it set, so the registrar keeps no pointer to a Route freed with routes_.
PluginMessenger::~PluginMessenger() {
  for (const auto& [channel, route] : routes_) {
    registrar_.set_channel_handler(registrar_.host, channel.c_str(), nullptr, nullptr);
  }
}

void PluginMessenger::send(std::string channel, channels::Bytes message,
                           channels::BinaryReply onReply) {
  // No reply wanted: there is no callback and nothing to own.
  if (!onReply) {
    registrar_.send_message(registrar_.host, channel.c_str(), message.data(), message.size(),
                            nullptr, nullptr);
    return;
  }
  auto reply = std::make_unique<channels::BinaryReply>(std::move(onReply));
  // On failure the unique_ptr deletes the callback, and onReply is never called.
  if (registrar_.send_message(registrar_.host, channel.c_str(), message.data(), message.size(),
                              &deliverReply, reply.get()) == JW_OK) {
    reply.release();  // deliverReply owns it now
  }
}

void PluginMessenger::setHandler(std::string channel, channels::BinaryHandler handler) {
  if (!handler) {
    registrar_.set_channel_handler(registrar_.host, channel.c_str(), nullptr, nullptr);
    routes_.erase(channel);
    return;
  }
  // operator[] makes an empty slot for a new channel, filled below.
  auto& route = routes_[channel];
  if (route) {
    // The registrar already holds this Route's address, so swapping the handler needs no new
    // registration.
    route->handler = std::move(handler);
    return;
  }
  // The Route lives on the heap so its address stays put as the map changes.
  route = std::make_unique<Route>(Route{this, std::move(handler)});
  registrar_.set_channel_handler(registrar_.host, channel.c_str(), &PluginMessenger::receive,
                                 route.get());
}

void PluginMessenger::receive(void* user, const std::uint8_t* message, std::size_t size,
                              JwReplyHandle* handle) {
  auto* route = static_cast<Route*>(user);
  // Shared by every copy of the reply lambda. The last copy to go destroys it, and so answers
  // empty if nothing was sent.
  auto pending = std::make_shared<PendingReply>(route->messenger->registrar_, handle);
  // A copy: the handler may replace itself.
  channels::BinaryHandler handler = route->handler;
  handler(channels::Bytes(message, message + size),
          [pending](channels::Bytes reply) { pending->deliver(reply); });
}

}  // namespace jw::engine::win32
