#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/async/event_loop.h"
#include "platform/engine/channels/messenger.h"
#include "platform/engine/win32/jw_plugin_registrar.h"

namespace jw::engine::win32 {

// One plugin's registrar: the C table a plugin gets, over the engine's loop and the native side
// of its channels. Lives on the window thread, as long as the engine.
class PluginRegistrar {
 public:
  PluginRegistrar(std::string name, async::EventLoop& loop, channels::Messenger& native);
  PluginRegistrar(const PluginRegistrar&) = delete;
  PluginRegistrar& operator=(const PluginRegistrar&) = delete;

  JwPluginRegistrar* table() { return &table_; }
  // Runs the plugin's end callbacks, once.
  void engineEnds();

 private:
  static PluginRegistrar& of(JwPluginHost* host);

  std::string name_;
  async::EventLoop& loop_;
  channels::Messenger& native_;
  std::vector<std::function<void()>> endCallbacks_;
  JwPluginRegistrar table_{};
};

}  // namespace jw::engine::win32
