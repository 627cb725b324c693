#pragma once

#include <memory>

#include "platform/engine/channels/messenger.h"
#include "platform/engine/channels/method_channel.h"

namespace jw::cloud::plugins {

// Answers the client's app initialisation: checks that the project's options are all there.
// Stops answering when destroyed.
class CorePlugin {
 public:
  explicit CorePlugin(channels::Messenger& messenger);
  ~CorePlugin();
  CorePlugin(const CorePlugin&) = delete;
  CorePlugin& operator=(const CorePlugin&) = delete;

 private:
  channels::MethodChannel channel_;
};

std::unique_ptr<CorePlugin> registerCorePlugin(channels::Messenger& messenger);

}  // namespace jw::cloud::plugins
