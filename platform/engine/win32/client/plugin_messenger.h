#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/engine/channels/messenger.h"
#include "platform/engine/win32/jw_plugin_registrar.h"

namespace jw::engine::win32 {

// The native side of the channels for a plugin in another module than the engine, over its
// registrar: the plugins written against channels::Messenger work unchanged. A handler's reply
// that is dropped unanswered answers "not handled", so the application never waits forever.
// Used on the window thread; replies may come from any thread.
class PluginMessenger final : public channels::Messenger {
 public:
  explicit PluginMessenger(JwPluginRegistrar& registrar);
  // Removes its handlers.
  ~PluginMessenger() override;

  void send(std::string channel, channels::Bytes message, channels::BinaryReply onReply) override;
  void setHandler(std::string channel, channels::BinaryHandler handler) override;

 private:
  struct Route {
    PluginMessenger* messenger;
    channels::BinaryHandler handler;
  };
  static void receive(void* route, const std::uint8_t* message, std::size_t size,
                      JwReplyHandle* reply);

  JwPluginRegistrar& registrar_;
  std::map<std::string, std::unique_ptr<Route>> routes_;
};

}  // namespace jw::engine::win32
