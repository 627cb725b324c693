#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/cloud/backend/cloud_error.h"
#include "platform/cloud/backend/query.h"
#include "platform/cloud/backend/write.h"
#include "platform/engine/channels/value.h"

namespace jw::cloud::backend {

struct Account {
  std::string uid;
  std::string email;
  bool operator==(const Account&) const = default;
};

// A signed-in session. The token is what proves the account to the backend on every later call;
// it is never stored by the backend in a form that outlives the process.
struct Session {
  Account account;
  std::string token;
};

// A document as the server holds it. updateTime is the server time of the commit that last
// wrote it.
struct Document {
  std::string path;
  channels::Map data;
  channels::Timestamp updateTime;
  bool operator==(const Document&) const = default;
};

// The state of one document after a commit: data is empty when the document does not exist.
struct DocumentChange {
  std::string path;
  std::optional<channels::Map> data;
  channels::Timestamp updateTime;
  bool operator==(const DocumentChange&) const = default;
};

// What an accepted commit reports back: its server time and, in write order, the state of each
// written document afterwards (server times filled in).
struct CommitResult {
  channels::Timestamp commitTime;
  std::vector<DocumentChange> documents;
};

// Either a value or the failure that took its place.
template <typename T>
class Outcome {
 public:
  Outcome(T value) : state_(std::move(value)) {}
  Outcome(CloudError error) : state_(std::move(error)) {}
  bool ok() const noexcept { return state_.index() == 0; }
  const T& value() const { return std::get<0>(state_); }
  T& value() { return std::get<0>(state_); }
  const CloudError& error() const { return std::get<1>(state_); }

 private:
  std::variant<T, CloudError> state_;
};

template <typename T>
using Reply = std::function<void(Outcome<T>)>;

using SubscriptionId = std::uint64_t;

// The server side of the cloud stand-in. Every call returns at once; its reply comes later from
// a thread of the backend's own (never from inside the call). Replies to one caller's calls come
// in the order of the calls. While the backend cannot be reached every call fails with
// "unavailable". Document calls need a session token and refuse, with "permission-denied", a
// token that is unknown and any path outside `users/<uid of the token>/`.
class Backend {
 public:
  virtual ~Backend() = default;

  // Fails with "invalid-email", "weak-password" or "email-already-in-use".
  virtual void createUser(std::string email, std::string password, Reply<Session> reply) = 0;
  // Fails with "invalid-email", "invalid-credential" (wrong password or unknown e-mail alike),
  // "user-disabled" or "too-many-requests" (while SignInPolicy makes the attempt wait).
  virtual void signIn(std::string email, std::string password, Reply<Session> reply) = 0;
  // Ends the session: its token is refused from then on.
  virtual void signOut(std::string token) = 0;

  // Applies the writes together or not at all. Fails with "invalid-argument" for a bad path or
  // document, "not-found" for an update of a missing document, "permission-denied" as above.
  virtual void commit(std::string token, SharedWrites writes, Reply<CommitResult> reply) = 0;
  // The documents matching the query, in the query's order.
  virtual void runQuery(std::string token, Query query, Reply<std::vector<Document>> reply) = 0;

  // Calls onChange (from a backend thread) with the documents of the collection that each later
  // commit of another session changed (a session learns its own commits' results from their
  // replies). Watching needs a valid token; a refused watch calls nothing.
  virtual SubscriptionId watch(std::string token, std::string collectionPath,
                               std::function<void(std::vector<DocumentChange>)> onChange) = 0;
  // Calls onChange (from a backend thread) each time the backend becomes reachable or not.
  virtual SubscriptionId watchReachability(std::function<void(bool reachable)> onChange) = 0;
  // Stops a watch; after it returns, its callback is not called again.
  virtual void unwatch(SubscriptionId id) = 0;

  // Whether calls made now can reach the backend (a hint: a call may still fail "unavailable").
  virtual bool reachable() const = 0;
};

}  // namespace jw::cloud::backend
