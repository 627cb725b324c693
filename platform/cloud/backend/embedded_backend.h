#pragma once

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/cloud/backend/backend.h"

namespace jw::cloud::backend {

// The writes one accepted commit carried, as tests inspect them.
struct CommittedWrite {
  std::string path;
  Write::Kind kind = Write::Kind::set;
  std::vector<std::string> fieldKeys;  // the data's keys in their order; empty for a delete
  bool operator==(const CommittedWrite&) const = default;
};
using CommitRecord = std::vector<CommittedWrite>;

inline constexpr int kDefaultPbkdf2Iterations = 210000;

struct EmbeddedBackendOptions {
  // Where the backend's own database file lives (created when missing).
  std::filesystem::path folder;
  // PBKDF2 iterations for new password hashes. Tests lower it; nothing else should.
  int pbkdf2Iterations = kDefaultPbkdf2Iterations;
  // The clock of the sign-in rate limit, whose counts outlive the process: wall time. Tests
  // inject their own.
  std::function<std::chrono::system_clock::time_point()> rateLimitClock = [] {
    return std::chrono::system_clock::now();
  };
  // Hears, on the backend's thread, once of each stored document found undecodable (left out
  // of queries, a copy kept aside in the file). By default written to standard error.
  std::function<void(const CloudError&)> reportDamage = [](const CloudError& damage) {
    std::fprintf(stderr, "Cloud backend: %s\n", damage.what());
  };
};

// The default backend: accounts and documents in an SQLite file of its own, served from a
// thread of its own. Test controls (reachability, refusing commits, disabling an account, the
// commit log) are thread-safe.
class EmbeddedBackend final : public Backend {
 public:
  // Opens (or creates) `<folder>/backend.sqlite3`; throws CloudError("unavailable") when the file
  // cannot be opened. A file SQLite finds corrupt is moved aside (see openOrRecreate) and
  // re-created.
  explicit EmbeddedBackend(EmbeddedBackendOptions options);
  // Stops the backend's thread; replies not yet sent are dropped.
  ~EmbeddedBackend() override;

  // The default folder: the user's local application data ($XDG_DATA_HOME or ~/.local/share on
  // Linux, the LocalAppData known folder on Windows) + "Jotwell".
  static std::filesystem::path defaultFolder();

  void createUser(std::string email, std::string password, Reply<Session> reply) override;
  void signIn(std::string email, std::string password, Reply<Session> reply) override;
  void signOut(std::string token) override;
  void commit(std::string token, SharedWrites writes, Reply<CommitResult> reply) override;
  void runQuery(std::string token, Query query, Reply<std::vector<Document>> reply) override;
  SubscriptionId watch(std::string token, std::string collectionPath,
                       std::function<void(std::vector<DocumentChange>)> onChange) override;
  SubscriptionId watchReachability(std::function<void(bool reachable)> onChange) override;
  void unwatch(SubscriptionId id) override;
  bool reachable() const override;

  // Test controls.
  // Playing offline: while unreachable every call fails "unavailable". Watchers of reachability
  // hear each change.
  void setReachable(bool reachable);
  // Every later commit fails with `code` (and changes nothing) until acceptCommits().
  void refuseCommits(std::string code);
  void acceptCommits();
  // A disabled account's sign-in fails "user-disabled". Unknown e-mails are ignored.
  void setUserDisabled(const std::string& email, bool disabled);
  // Sign-ins wait unanswered until answerHeldSignIns(), which answers the waiting ones in their
  // order: as usual, or with the failure `code` when one is given. Later sign-ins are answered at
  // once again.
  void holdSignIns();
  std::size_t heldSignIns() const;
  void answerHeldSignIns(std::optional<std::string> code = std::nullopt);
  // The writes of every accepted commit, oldest first.
  std::vector<CommitRecord> commits() const;

 private:
  class Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace jw::cloud::backend
