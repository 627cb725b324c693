/*
 * Turns each database request into a reply map. handle() reads the id and op, and answer() runs
 * perform() for that op, counts and logs the outcome, and turns any failure into an error reply.
 * perform() dispatches to the account and document services, and committed() counts each commit
 * made and passes its notice to the announce callback. handleCommits() groups several commit
 * requests into one commitTogether call. A request that is malformed, repeats an earlier batch id,
 * or belongs to a group whose shared call threw is handled alone by handle().
 */
#include "platform/cloud/server/request_handler.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <set>

#include "platform/cloud/server/log.h"
#include "platform/cloud/server/pg.h"
#include "platform/cloud/wire/protocol.h"

namespace jw::cloud::server {
namespace {

using backend::CloudError;
using channels::List;
using channels::Map;
using channels::Value;

// Microseconds divided by 1000 give milliseconds to one decimal: 1234 µs prints as 1.2ms.
std::string elapsedSince(std::chrono::steady_clock::time_point start) {
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now() - start)
                          .count();
  char text[32];
  std::snprintf(text, sizeof text, "%.1fms", static_cast<double>(micros) / 1000.0);
  return text;
}

}  // namespace

Map replyOf(std::int64_t id, Value result) {
  return Map{{"v", wire::kProtocolVersion}, {"id", id}, {"result", std::move(result)}};
}

Map errorReplyOf(std::int64_t id, const CloudError& error) {
  return Map{{"v", wire::kProtocolVersion}, {"id", id}, {"error", wire::toValue(error)}};
}

bool RequestHandler::handles(const std::string& op) {
  return op == "createUser" || op == "signIn" || op == "signOut" || op == "commit" || op == "query";
}

// The id and op are read before answer() runs, so a request missing either throws to the caller
// instead of getting an error reply. perform fills detail, and answer logs whatever it holds at
// the end.
Map RequestHandler::handle(PgConnection& db, const Map& request, const std::string& address) {
  const auto start = std::chrono::steady_clock::now();
  const std::int64_t id = wire::intField(request, "id");
  const std::string op = wire::textField(request, "op");
  std::string detail;
  return answer(id, op, start, detail, [&] { return perform(db, op, request, address, detail); });
}

std::vector<RequestHandler::CommitAnswer> RequestHandler::handleCommits(
    PgConnection& db, const std::vector<const Map*>& requests) {
  const auto start = std::chrono::steady_clock::now();
  // Each request's slot is set by one of the paths below before the final loop moves it out.
  std::vector<std::optional<Map>> replies(requests.size());
  std::vector<std::string> uids(requests.size());
  std::vector<std::size_t> together;
  std::vector<CommitRequest> batches;
  std::set<std::string> batchIds;
  std::vector<std::size_t> after;  // the same batch id as one before them: judged once it is made
  for (std::size_t i = 0; i < requests.size(); ++i) {
    try {
      CommitRequest batch{
          wire::textField(*requests[i], "token"), wire::textField(*requests[i], "batch"), {}};
      for (const auto& write : wire::listField(*requests[i], "writes")) {
        batch.writes.push_back(wire::writeFrom(write));
      }
      // Only the first request with a given batch id joins the group: ids [a, b, a] put requests 0
      // and 1 together and request 2 in after.
      if (!batchIds.insert(batch.batchId).second) {
        after.push_back(i);
        continue;
      }
      together.push_back(i);
      batches.push_back(std::move(batch));
    } catch (const CloudError&) {
      replies[i] = handle(db, *requests[i], {});  // malformed: refused as it would be alone
    }
  }
  if (!batches.empty()) {
    try {
      // outcomes[k] belongs to batches[k] and so to requests[together[k]]. A single batch's
      // failure comes back as an outcome; an exception means the shared call failed as a whole.
      auto outcomes = documents_.commitTogether(db, batches);
      for (std::size_t k = 0; k < together.size(); ++k) {
        const std::size_t i = together[k];
        std::string detail = " writes=" + std::to_string(batches[k].writes.size());
        // Going through answer() gives each request the same counting, logging and error mapping
        // as a lone commit; a failed outcome is rethrown inside it to reach that mapping.
        replies[i] = answer(wire::intField(*requests[i], "id"), "commit", start, detail, [&] {
          if (!outcomes[k].ok()) {
            throw outcomes[k].error();
          }
          // The uid is recorded only for a successful outcome, so CommitAnswer::uid stays empty
          // otherwise.
          uids[i] = outcomes[k].value().uid;
          return committed(outcomes[k].value(), detail);
        });
      }
    } catch (const std::exception&) {
      // The transaction as a whole failed (its connection was lost, say): each batch is tried
      // alone and answered for itself.
      for (const std::size_t i : together) {
        replies[i] = handle(db, *requests[i], {});
      }
    }
  }
  for (const std::size_t i : after) {
    replies[i] = handle(db, *requests[i], {});
  }
  std::vector<CommitAnswer> answers;
  for (std::size_t i = 0; i < requests.size(); ++i) {
    answers.push_back(CommitAnswer{std::move(*replies[i]), std::move(uids[i])});
  }
  return answers;
}

// CloudErrors other than internal are logged at info level and returned to the client as they are.
// Internal errors, and any other exception, are logged at error level with their message and
// replied to with a fixed text.
Map RequestHandler::answer(std::int64_t id, const std::string& op,
                           std::chrono::steady_clock::time_point start, std::string& detail,
                           const std::function<Value()>& perform) {
  ++counters_.requests;
  try {
    Map reply = replyOf(id, perform());
    logLine(LogLevel::info, op + detail + " ok " + elapsedSince(start));
    return reply;
  } catch (const CloudError& error) {
    ++counters_.failedRequests;
    logLine(error.code() == "internal" ? LogLevel::error : LogLevel::info,
            op + detail + " " + error.code() + " " + elapsedSince(start) +
                (error.code() == "internal" ? " " + error.message() : ""));
    if (error.code() == "internal") {
      // The database's own words stay in the log.
      return errorReplyOf(id, CloudError("internal", "The service failed to do the request"));
    }
    return errorReplyOf(id, error);
  } catch (const std::exception& error) {
    ++counters_.failedRequests;
    logLine(LogLevel::error, op + detail + " internal " + error.what());
    return errorReplyOf(id, CloudError("internal", "The service failed to do the request"));
  }
}

// Puts the uid ahead of the existing detail, giving " uid=<uid> writes=N". The notice is moved out
// to the announce callback, and a commit marked replayed is counted separately and tagged in the
// log.
Value RequestHandler::committed(DocumentService::Committed& commit, std::string& detail) {
  detail = " uid=" + commit.uid + detail;
  ++counters_.commits;
  if (!commit.notice.empty()) {
    announce_(std::move(commit.notice));
  }
  if (commit.replayed) {
    ++counters_.replayedBatches;
    detail += " replayed";
  }
  return wire::toValue(commit.result);
}

Value RequestHandler::perform(PgConnection& db, const std::string& op, const Map& request,
                              const std::string& address, std::string& detail) {
  // The ops are tried in order; any op not matched by the branches below is run as a query.
  if (op == "createUser") {
    return wire::toValue(accounts_.create(db, wire::textField(request, "email"),
                                          wire::textField(request, "password")));
  }
  if (op == "signIn") {
    return wire::toValue(accounts_.signIn(db, wire::textField(request, "email"),
                                          wire::textField(request, "password"), address));
  }
  if (op == "signOut") {
    accounts_.signOut(db, wire::textField(request, "token"));
    return Value();
  }
  if (op == "commit") {
    const std::string& token = wire::textField(request, "token");
    std::vector<backend::Write> writes;
    // The writes and batch id are parsed before the commit. If either is malformed, the token is
    // checked first, so a caller without a valid session gets the authentication error instead of
    // the parse error.
    try {
      for (const auto& write : wire::listField(request, "writes")) {
        writes.push_back(wire::writeFrom(write));
      }
      // Read here only so that a missing batch id fails inside the try.
      wire::textField(request, "batch");
    } catch (const CloudError&) {
      accounts_.authenticate(db, token);  // a request without a valid session learns no more
      throw;
    }
    detail = " writes=" + std::to_string(writes.size());
    auto commit = documents_.commit(db, token, wire::textField(request, "batch"), writes);
    return committed(commit, detail);
  }
  // A query needs an authenticated caller, and the documents it may read are decided by that
  // caller.
  const Caller caller = accounts_.authenticate(db, wire::textField(request, "token"));
  detail = " uid=" + caller.uid;
  const auto query = wire::queryFrom(wire::mapField(request, "query"));
  List documents;
  for (const auto& document : documents_.run(db, caller, query)) {
    documents.push_back(wire::toValue(document));
  }
  detail += " documents=" + std::to_string(documents.size());
  return documents;
}

}  // namespace jw::cloud::server
