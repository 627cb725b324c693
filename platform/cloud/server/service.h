#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/cloud/server/account_service.h"

namespace jw::cloud::server {

struct ServiceOptions {
  std::string database;  // a libpq connection string
  std::string host = "127.0.0.1";
  std::uint16_t port = 0;             // 0: any free port (see Service::port())
  std::filesystem::path certificate;  // PEM chain of the service's certificate
  std::filesystem::path privateKey;   // PEM
  std::size_t databaseConnections = 8;
  // Threads that run the connections (TLS, WebSocket framing, pushes).
  std::size_t networkThreads = 4;
  AccountRules accounts;
};

// The cloud service: accepts TLS connections, serves WebSocket clients and the health page, and
// keeps everything in PostgreSQL. Construct, run and destroy it on one thread; run() serves on
// that thread and on networkThreads - 1 more.
class Service {
 public:
  // Creates the tables when missing and starts listening; throws CloudError("unavailable")
  // when the database cannot be reached, std::exception for a bad certificate or address.
  explicit Service(ServiceOptions options);
  ~Service();
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  std::uint16_t port() const;
  // Serves until SIGTERM or SIGINT: then refuses new work, lets the database work under way
  // finish and its replies go out, tells every client to reconnect and returns.
  void run();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace jw::cloud::server
