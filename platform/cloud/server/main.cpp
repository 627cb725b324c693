// jotwell-cloud: the cloud service. Usage:
//   jotwell-cloud --database "<libpq connection string>" --certificate cert.pem --private-key
//                 key.pem [--host 127.0.0.1] [--port 8443] [--database-connections 8]
//                 [--network-threads 4] [--pbkdf2-iterations 210000] [--session-lifetime <seconds>]
//                 [--log-level info|warning|error]
// Prints "listening on <host>:<port>" once it serves; stops cleanly on SIGTERM.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "platform/cloud/backend/cloud_error.h"
#include "platform/cloud/server/log.h"
#include "platform/cloud/server/service.h"

namespace {

using jw::cloud::server::LogLevel;

// Exits with status 2 for bad arguments, which differs from the status 1 that main() returns when
// the service fails.
[[noreturn]] void usage(const std::string& why) {
  std::fprintf(stderr, "jotwell-cloud: %s\n", why.c_str());
  std::exit(2);
}

// Parses base 10 and rejects empty text, trailing characters and out-of-range values. For example,
// "80x" leaves end on 'x' and exits.
long number(std::string_view name, const std::string& text, long low, long high) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value < low || value > high) {
    usage(std::string(name) + " must be a number from " + std::to_string(low) + " to " +
          std::to_string(high));
  }
  return value;
}

jw::cloud::server::ServiceOptions parse(int argc, char** argv) {
  jw::cloud::server::ServiceOptions options;
  // The environment supplies a default that a later --database option overrides, because the loop
  // runs afterwards.
  if (const char* database = std::getenv("JW_CLOUD_DATABASE")) {
    options.database = database;
  }
  for (int i = 1; i < argc; ++i) {
    const std::string_view name = argv[i];
    // Every option takes a value, so a trailing option without one ends the process.
    if (i + 1 >= argc) {
      usage(std::string(name) + " needs a value");
    }
    // The pre-increment consumes the value, so the loop's own increment moves to the next option.
    const std::string value = argv[++i];
    if (name == "--database") {
      options.database = value;
    } else if (name == "--host") {
      options.host = value;
    } else if (name == "--port") {
      // 0 is accepted; the printed port comes from service.port(), not from this option.
      options.port = static_cast<std::uint16_t>(number(name, value, 0, 65535));
    } else if (name == "--certificate") {
      options.certificate = value;
    } else if (name == "--private-key") {
      options.privateKey = value;
    } else if (name == "--database-connections") {
      options.databaseConnections = static_cast<std::size_t>(number(name, value, 1, 256));
    } else if (name == "--network-threads") {
      options.networkThreads = static_cast<std::size_t>(number(name, value, 1, 64));
    } else if (name == "--pbkdf2-iterations") {
      options.accounts.pbkdf2Iterations = static_cast<int>(number(name, value, 1, 10000000));
    } else if (name == "--session-lifetime") {
      // The upper bound is 2^31 seconds.
      options.accounts.sessionLifetime = std::chrono::seconds(number(name, value, 1, 1L << 31));
    } else if (name == "--log-level") {
      // Any text other than "error" or "warning" silently means info.
      jw::cloud::server::setLogLevel(value == "error"     ? LogLevel::error
                                     : value == "warning" ? LogLevel::warning
                                                          : LogLevel::info);
    } else {
      usage("unknown option " + std::string(name));
    }
  }
  // The check runs after the loop, so options can come in any order and the environment variable
  // can satisfy --database.
  if (options.database.empty() || options.certificate.empty() || options.privateKey.empty()) {
    usage("--database, --certificate and --private-key are required");
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  // A client that disappears mid-write must not end the process.
  std::signal(SIGPIPE, SIG_IGN);
  // Parsing happens outside the try block, so bad arguments exit with status 2 before any service
  // is built.
  const auto options = parse(argc, argv);
  try {
    jw::cloud::server::Service service(options);
    // Flushed right away so that a process reading stdout through a pipe sees the line as soon as
    // the service listens.
    std::printf("listening on %s:%u\n", options.host.c_str(), unsigned{service.port()});
    std::fflush(stdout);
    jw::cloud::server::logLine(LogLevel::info,
                               "serving on " + options.host + ":" + std::to_string(service.port()));
    service.run();
    jw::cloud::server::logLine(LogLevel::info, "stopped");
    return 0;
  } catch (const jw::cloud::backend::CloudError& error) {
    std::fprintf(stderr, "jotwell-cloud: %s\n", error.message().c_str());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "jotwell-cloud: %s\n", error.what());
  }
  // Reached only after one of the caught exceptions.
  return 1;
}
