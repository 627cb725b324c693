#pragma once

#include <memory>

#include "platform/cloud/sdk/sdk.h"
#include "platform/engine/channels/event_channel.h"
#include "platform/engine/channels/messenger.h"
#include "platform/engine/channels/method_channel.h"

namespace jw::cloud::plugins {

// Answers the database client: settings, document writes, batches (also followed through their
// stages), one-time reads and live queries, by calling the SDK's database client. Stops answering
// (and ends its streams) when destroyed; the SDK must outlive it.
class DatabasePlugin {
 public:
  DatabasePlugin(channels::Messenger& messenger, sdk::Database& database);
  ~DatabasePlugin();
  DatabasePlugin(const DatabasePlugin&) = delete;
  DatabasePlugin& operator=(const DatabasePlugin&) = delete;

 private:
  channels::MethodChannel methods_;
  channels::EventChannel snapshots_;
  channels::EventChannel writes_;
};

std::unique_ptr<DatabasePlugin> registerDatabasePlugin(channels::Messenger& messenger,
                                                       sdk::Database& database);

}  // namespace jw::cloud::plugins
