#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/cloud/remote/remote_backend.h"
#include "tests/platform/cloud/backend/temp_folder.h"

namespace jw::cloud::server {
class PgConnection;
}

namespace jw::cloud::testing {

// A PostgreSQL cluster of the test's own: initdb in a fresh folder, the server listening only on
// a socket in that folder (run as the "postgres" user when the test runs as root, which
// PostgreSQL refuses). Stopped and removed on destruction.
class PostgresCluster {
 public:
  PostgresCluster();
  ~PostgresCluster();
  PostgresCluster(const PostgresCluster&) = delete;
  PostgresCluster& operator=(const PostgresCluster&) = delete;

  // As the database user `user`.
  std::string conninfo(const std::string& user = "postgres") const;

 private:
  TempFolder folder_;
};

// A certificate authority trusted by the test alone, and a certificate for "localhost" and
// 127.0.0.1 signed by it.
struct TestAuthority {
  explicit TestAuthority(const std::filesystem::path& folder);
  std::filesystem::path authority;  // the authority's own certificate: what clients trust
  std::filesystem::path certificate;
  std::filesystem::path privateKey;
};

// jotwell-cloud as a child process, its log in a file.
class ServiceProcess {
 public:
  ServiceProcess(std::string conninfo, const TestAuthority& tls, std::filesystem::path log);
  ~ServiceProcess();

  std::uint16_t port() const { return port_; }
  // Starts it (again on the same port once it ran).
  void start();
  // SIGTERM; the exit status once it ended.
  int terminate();
  // SIGKILL: nothing is finished or said.
  void kill();
  // SIGSTOP and SIGCONT: a service that hangs, its connections open but silent.
  void pause();
  void resume();
  std::string log() const;

 private:
  std::string conninfo_;
  const TestAuthority& tls_;
  std::filesystem::path log_;
  std::uint16_t port_ = 0;
  pid_t pid_ = -1;
};

// One cluster and one service for the whole test program, created on first use. reset() empties
// every table between tests.
class CloudService {
 public:
  static CloudService& shared();

  ServiceProcess& process() { return *process_; }
  server::PgConnection& sql() { return *sql_; }
  std::string conninfo(const std::string& user) const { return cluster_->conninfo(user); }
  void reset();
  remote::RemoteBackendOptions clientOptions() const;
  // A remote backend that has connected (fails the test after a while otherwise).
  std::unique_ptr<remote::RemoteBackend> connectedClient() const;

 private:
  CloudService();

  TempFolder folder_;
  std::unique_ptr<PostgresCluster> cluster_;
  std::unique_ptr<TestAuthority> tls_;
  std::unique_ptr<ServiceProcess> process_;
  std::unique_ptr<server::PgConnection> sql_;
};

// Waits (real time, bounded) until `done` holds.
bool eventually(const std::function<bool()>& done, std::chrono::milliseconds limit);

}  // namespace jw::cloud::testing
