/*
 * Builds the test program's one shared backend: a private PostgreSQL cluster, a throwaway
 * certificate authority and the service binary as a child process. CloudService creates them in
 * member order, and each later piece depends on an earlier one: the process needs the cluster's
 * conninfo and the certificates. ServiceProcess starts, stops, kills and freezes the child with
 * signals, reading its port from the first line it prints. eventually() is the polling wait that
 * the tests and connectedClient() use.
 */
#include "tests/platform/cloud/server/service_fixture.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/cloud/server/pg.h"

namespace jw::cloud::testing {
namespace {

// Picks the greatest existing path among the installed versions' bin folders. For example,
// .../16/bin/initdb beats .../15/bin/initdb. Throws when no version has the tool.
std::filesystem::path postgresTool(const std::string& name) {
  std::filesystem::path best;
  for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql")) {
    const auto candidate = entry.path() / "bin" / name;
    if (std::filesystem::exists(candidate) && (best.empty() || candidate > best)) {
      best = candidate;
    }
  }
  if (best.empty()) {
    throw std::runtime_error("PostgreSQL's " + name + " is not installed");
  }
  return best;
}

// PostgreSQL will not run as root: then its tools run as the "postgres" user.
std::string asDatabaseUser(const std::string& command) {
  return getuid() == 0 ? "runuser -u postgres -- " + command : command;
}

// Appends the command's stdout and stderr to the log. On a non-zero exit it throws with the whole
// log, including output from earlier commands.
void run(const std::string& command, const std::filesystem::path& log) {
  const std::string full = command + " >>'" + log.string() + "' 2>&1";
  if (std::system(full.c_str()) != 0) {
    std::ifstream file(log);
    std::stringstream text;
    text << file.rdbuf();
    throw std::runtime_error("failed: " + command + "\n" + text.str());
  }
}

}  // namespace

PostgresCluster::PostgresCluster() {
  const auto data = folder_.path() / "data";
  const auto log = folder_.path() / "setup.log";
  // As root, the folder is handed to the postgres user, who must be able to create the data folder
  // inside it.
  if (getuid() == 0) {
    const passwd* user = getpwnam("postgres");
    if (user == nullptr) {
      throw std::runtime_error("there is no postgres user to run PostgreSQL as");
    }
    if (chown(folder_.path().c_str(), user->pw_uid, user->pw_gid) != 0) {
      throw std::runtime_error("cannot hand the cluster's folder to postgres");
    }
  }
  // Uses trust authentication with postgres as superuser and UTF-8 encoding; --no-sync skips
  // flushing the new cluster to disk.
  run(asDatabaseUser(postgresTool("initdb").string() + " -D '" + data.string() +
                     "' -A trust -U postgres -E UTF8 --no-sync"),
      log);
  // -w waits until the server accepts connections. With listen_addresses empty it opens no TCP
  // port, only a Unix socket in the folder given by -k, and durability settings are turned off.
  run(asDatabaseUser(postgresTool("pg_ctl").string() + " -D '" + data.string() + "' -l '" +
                     (folder_.path() / "postgres.log").string() + "' -w -o \"-k '" +
                     folder_.path().string() +
                     "' -c listen_addresses='' -c fsync=off -c full_page_writes=off\" start"),
      log);
}

// An immediate stop whose result is ignored, so the destructor never throws.
PostgresCluster::~PostgresCluster() {
  const auto command =
      asDatabaseUser(postgresTool("pg_ctl").string() + " -D '" +
                     (folder_.path() / "data").string() + "' -m immediate -w stop >/dev/null 2>&1");
  (void)!std::system(command.c_str());
}

std::string PostgresCluster::conninfo(const std::string& user) const {
  // A host that is a directory tells libpq to connect through the Unix socket in that folder.
  return "host=" + folder_.path().string() + " user=" + user + " dbname=postgres";
}

// Creates a self-signed authority valid for two days, plus an unencrypted P-256 key for the
// service. The service's certificate request is signed by the authority, with localhost and the
// loopback address added as subject alternative names.
TestAuthority::TestAuthority(const std::filesystem::path& folder)
    : authority(folder / "authority.pem"),
      certificate(folder / "service.pem"),
      privateKey(folder / "service.key") {
  const auto log = folder / "tls.log";
  const std::string key = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
  const auto authorityKey = (folder / "authority.key").string();
  run("openssl req -x509" + key + " -keyout '" + authorityKey + "' -out '" + authority.string() +
          "' -days 2 -subj '/CN=Jotwell test authority'",
      log);
  const auto request = (folder / "service.csr").string();
  run("openssl req" + key + " -keyout '" + privateKey.string() + "' -out '" + request +
          "' -subj '/CN=localhost'",
      log);
  const auto extensions = folder / "service.ext";
  std::ofstream(extensions) << "subjectAltName=DNS:localhost,IP:127.0.0.1\n";
  run("openssl x509 -req -in '" + request + "' -CA '" + authority.string() + "' -CAkey '" +
          authorityKey + "' -CAcreateserial -out '" + certificate.string() +
          "' -days 2 -extfile '" + extensions.string() + "'",
      log);
}

// Starts the child immediately. tls is held by reference, so the TestAuthority must outlive this
// object.
ServiceProcess::ServiceProcess(std::string conninfo, const TestAuthority& tls,
                               std::filesystem::path log)
    : conninfo_(std::move(conninfo)), tls_(tls), log_(std::move(log)) {
  start();
}

ServiceProcess::~ServiceProcess() {
  // pid_ is positive only while a child runs, since terminate() and kill() reset it to -1; a child
  // already stopped is not signalled again.
  if (pid_ > 0) {
    terminate();
  }
}

// At first port_ is 0, and the port parsed from the child's first line is kept, so a later start
// passes that same port.
void ServiceProcess::start() {
  int out[2];
  if (pipe(out) != 0) {
    throw std::runtime_error("no pipe");
  }
  const std::string port = std::to_string(port_);
  std::vector<std::string> args = {JW_CLOUD_SERVICE_PATH,
                                   "--database",
                                   conninfo_,
                                   "--certificate",
                                   tls_.certificate.string(),
                                   "--private-key",
                                   tls_.privateKey.string(),
                                   "--port",
                                   port,
                                   "--pbkdf2-iterations",
                                   "10"};
  pid_ = fork();
  // In the child, stdout goes to the pipe and stderr is appended to the log. If execv fails, it
  // exits with 127.
  if (pid_ == 0) {
    dup2(out[1], STDOUT_FILENO);
    const int logFile = open(log_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    dup2(logFile, STDERR_FILENO);
    close(out[0]);
    std::vector<char*> argv;
    for (auto& arg : args) {
      argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  FILE* output = fdopen(out[0], "r");
  char line[256] = {};
  // Blocks until the child prints its first line or closes stdout. A line such as "listening on
  // localhost:41234" yields 41234, because %*[^:] skips everything up to the first colon.
  const bool started = std::fgets(line, sizeof line, output) != nullptr;
  std::fclose(output);
  unsigned value = 0;
  if (!started || std::sscanf(line, "listening on %*[^:]:%u", &value) != 1) {
    throw std::runtime_error("jotwell-cloud did not start:\n" + log());
  }
  port_ = static_cast<std::uint16_t>(value);
}

// Waits for the child to exit and returns the raw waitpid status, for checks with WIFEXITED and
// WEXITSTATUS.
int ServiceProcess::terminate() {
  ::kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  return status;
}

// The child is reaped without keeping its status.
void ServiceProcess::kill() {
  ::kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

// The stopped process keeps its sockets open but answers nothing until resume().
void ServiceProcess::pause() {
  ::kill(pid_, SIGSTOP);
}

void ServiceProcess::resume() {
  ::kill(pid_, SIGCONT);
}

std::string ServiceProcess::log() const {
  std::ifstream file(log_);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

CloudService& CloudService::shared() {
  static CloudService service;  // ends with the program: the service, then the cluster
  return service;
}

// Members initialize in declaration order: folder_, cluster_, tls_ (writing into folder_),
// process_ (using both) and sql_. They are destroyed in reverse, so the service stops before the
// cluster.
CloudService::CloudService()
    : cluster_(std::make_unique<PostgresCluster>()),
      tls_(std::make_unique<TestAuthority>(folder_.path())),
      process_(std::make_unique<ServiceProcess>(cluster_->conninfo(), *tls_,
                                                folder_.path() / "service.log")),
      sql_(std::make_unique<server::PgConnection>(cluster_->conninfo())) {}

void CloudService::reset() {
  sql_->ensureOpen();
  // CASCADE also empties any table that references these, so one statement clears everything
  // between tests.
  sql_->exec(
      "TRUNCATE accounts, sessions, sign_in_streaks, failed_sign_ins, documents, document_fields,"
      " batches, changes CASCADE");
}

remote::RemoteBackendOptions CloudService::clientOptions() const {
  remote::RemoteBackendOptions options;
  // Points the client at the current port and trusts only the test authority's certificate file.
  // Retries back off from 20 ms up to 200 ms.
  options.endpoint = remote::Endpoint{"localhost", process_->port(), "/", tls_->authority};
  options.firstRetry = std::chrono::milliseconds(20);
  options.longestRetry = std::chrono::milliseconds(200);
  return options;
}

std::unique_ptr<remote::RemoteBackend> CloudService::connectedClient() const {
  auto client = std::make_unique<remote::RemoteBackend>(clientOptions());
  // Polls for up to 10 s and throws rather than returning a client that never connected.
  if (!eventually([&] { return client->reachable(); }, std::chrono::seconds(10))) {
    throw std::runtime_error("the remote backend did not connect");
  }
  return client;
}

// Checks done before the deadline, so a condition that already holds returns true even with a zero
// limit. Otherwise it polls every 2 ms and returns false only once the deadline has passed with
// done still false.
bool eventually(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace jw::cloud::testing
