#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>

#include "platform/cloud/server/account_service.h"
#include "platform/cloud/server/counters.h"
#include "platform/cloud/server/db_pool.h"
#include "platform/cloud/server/document_service.h"
#include "platform/cloud/server/fanout.h"
#include "platform/cloud/server/request_handler.h"

namespace jw::cloud::server {

class ClientConnection;

// What every client connection of the service shares. The fanout is the network thread's;
// the rest is thread-safe.
struct ServiceContext {
  DbPool& pool;
  AccountService& accounts;
  DocumentService& documents;
  RequestHandler& handler;
  Fanout& fanout;
  Counters& counters;
  std::atomic<bool>& stopping;
  std::atomic<std::uint64_t> nextConnection{0};
  // The open WebSocket connections, told to go away when the service stops. Network thread.
  std::map<const ClientConnection*, std::weak_ptr<ClientConnection>> open;
};

}  // namespace jw::cloud::server
