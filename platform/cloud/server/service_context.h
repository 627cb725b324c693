/*
 * Holds, by reference, the service-wide objects that Service::Impl owns, plus two members the
 * context owns itself. Every referent is an Impl member declared before the context, so it is
 * built before the context and destroyed after it.
 */
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/cloud/server/account_service.h"
#include "platform/cloud/server/counters.h"
#include "platform/cloud/server/db_pool.h"
#include "platform/cloud/server/document_service.h"
#include "platform/cloud/server/fanout.h"
#include "platform/cloud/server/joined_commits.h"
#include "platform/cloud/server/open_connections.h"
#include "platform/cloud/server/request_handler.h"

namespace jw::cloud::server {

// What every client connection of the service shares. Thread-safe.
struct ServiceContext {
  DbPool& pool;
  AccountService& accounts;
  DocumentService& documents;
  RequestHandler& handler;
  JoinedCommits& commits;
  Fanout& fanout;
  Counters& counters;
  // The same flag that Service::Impl::stop sets once through exchange(true).
  std::atomic<bool>& stopping;
  std::atomic<std::uint64_t> nextConnection{0};
  // Stopping sends goAway to each entry of open.all(), then waits until open is empty or the
  // goodbye time runs out.
  OpenConnections open;
};

}  // namespace jw::cloud::server
