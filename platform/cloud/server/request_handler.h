#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/cloud/server/account_service.h"
#include "platform/cloud/server/counters.h"
#include "platform/cloud/server/document_service.h"
#include "platform/engine/channels/value.h"

namespace jw::cloud::server {

class PgConnection;

// Answers the requests that are plain database work: "createUser", "signIn", "signOut",
// "commit" and "query". Runs on a database worker; logs one line per request (never its
// password or token). Thread-safe.
class RequestHandler {
 public:
  // `announce` is given the notice of every commit made.
  using Announce = std::function<void(std::string notice)>;

  RequestHandler(AccountService& accounts, DocumentService& documents, Announce announce,
                 Counters& counters)
      : accounts_(accounts),
        documents_(documents),
        announce_(std::move(announce)),
        counters_(counters) {}

  // The reply to `request` (a {v, id, error} map when it fails).
  channels::Map handle(PgConnection& db, const channels::Map& request, const std::string& address);
  struct CommitAnswer {
    channels::Map reply;
    std::string uid;  // whose documents the commit made; empty when none was made
  };
  // The answers to several "commit" requests, in order, each of another client: made in one
  // transaction as far as they can be (see DocumentService::commitTogether), each refused or
  // answered as it would be alone.
  std::vector<CommitAnswer> handleCommits(PgConnection& db,
                                          const std::vector<const channels::Map*>& requests);
  // Whether `op` is one of the requests above.
  static bool handles(const std::string& op);

 private:
  // The reply of `perform`'s result or failure, logged with `detail` as it is then.
  channels::Map answer(std::int64_t id, const std::string& op,
                       std::chrono::steady_clock::time_point start, std::string& detail,
                       const std::function<channels::Value()>& perform);
  // The result of a commit made; counts it and announces its changes.
  channels::Value committed(DocumentService::Committed& commit, std::string& detail);
  channels::Value perform(PgConnection& db, const std::string& op, const channels::Map& request,
                          const std::string& address, std::string& detail);

  AccountService& accounts_;
  DocumentService& documents_;
  Announce announce_;
  Counters& counters_;
};

// {v, id, result} and {v, id, error}.
channels::Map replyOf(std::int64_t id, channels::Value result);
channels::Map errorReplyOf(std::int64_t id, const backend::CloudError& error);

}  // namespace jw::cloud::server
