#pragma once

#include <functional>
#include <string>

#include "platform/engine/channels/value.h"

namespace jw::channels {

// Called once with the reply to a message. An empty reply means nobody handles the channel.
using BinaryReply = std::function<void(Bytes reply)>;
// Handles one message of a channel; must call `reply` once, from any thread.
using BinaryHandler = std::function<void(Bytes message, BinaryReply reply)>;

// One side of the channels between the application and the native plugins: messages sent here
// reach the other side's handler of the same channel name. Bytes, not values, so that the
// engine's C ABI can carry it as it is.
class Messenger {
 public:
  virtual ~Messenger() = default;

  // `onReply` may be empty when no reply is wanted. It runs on the event loop.
  virtual void send(std::string channel, Bytes message, BinaryReply onReply) = 0;
  // Replaces the channel's handler; an empty handler removes it.
  virtual void setHandler(std::string channel, BinaryHandler handler) = 0;
};

}  // namespace jw::channels
