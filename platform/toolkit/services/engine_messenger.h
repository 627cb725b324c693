#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/abi/jw_engine_abi.h"
#include "platform/engine/channels/messenger.h"

namespace jw::ui {

// The application's side of the channels, carried by the engine's C interface: what is sent
// here reaches the native handler of the same channel name (a plugin the host registered), and
// what the native side sends reaches the handler set here. Event loop thread only, except the
// replies handed to handlers, which may be answered from any thread. Handlers set here are
// removed from the engine when this object goes; the engine's table must outlive it.
class EngineMessenger final : public channels::Messenger {
 public:
  explicit EngineMessenger(const JwEngineApi& api);
  EngineMessenger(const EngineMessenger&) = delete;
  EngineMessenger& operator=(const EngineMessenger&) = delete;
  ~EngineMessenger() override;

  // `onReply` runs once, on the event loop; with the empty "not handled" reply when the engine
  // refuses the message. Replies still on their way when this object goes are dropped.
  void send(std::string channel, channels::Bytes message, channels::BinaryReply onReply) override;
  // A reply the handler drops without answering answers "not handled", so that no sender waits
  // forever. A handler may replace or remove itself while it runs. Throws async::StateError when
  // the engine refuses the channel.
  void setHandler(std::string channel, channels::BinaryHandler handler) override;

 private:
  // One channel's handler, at an address the engine may keep for as long as this object lives.
  struct Route {
    const JwEngineApi* api;
    channels::BinaryHandler handler;
  };
  static void deliver(void* route, const std::uint8_t* message, std::size_t size,
                      JwReplyHandle* reply);
  static void receiveReply(void* id, const std::uint8_t* data, std::size_t size);
  static void replyNotHandled(void* id);

  const JwEngineApi& api_;
  std::map<std::string, std::unique_ptr<Route>> routes_;
  // The replies awaited, by the id the engine hands back with the reply.
  std::map<std::uintptr_t, channels::BinaryReply> awaited_;
};

}  // namespace jw::ui
