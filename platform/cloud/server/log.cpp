/*
 * Writes timestamped lines to standard error and drops those below a process-wide minimum. The
 * minimum is atomic, so changing it needs no lock; the mutex only keeps concurrent lines from
 * interleaving.
 */
#include "platform/cloud/server/log.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace jw::cloud::server {
namespace {

std::atomic<LogLevel> minimum{LogLevel::info};
std::mutex outputMutex;

const char* nameOf(LogLevel level) {
  switch (level) {
    case LogLevel::info:
      return "info";
    case LogLevel::warning:
      return "warning";
    case LogLevel::error:
      return "error";
  }
  // Reached only for a value outside the listed levels.
  return "info";
}

}  // namespace

void setLogLevel(LogLevel level) {
  minimum = level;
}

void logLine(LogLevel level, const std::string& text) {
  if (level < minimum) {
    return;
  }
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // Milliseconds within the current second, for example 1234 ms since the epoch gives 234.
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  // gmtime_r fills the caller's struct rather than shared storage, so concurrent callers do not
  // clash.
  gmtime_r(&seconds, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
  std::lock_guard lock(outputMutex);
  std::fprintf(stderr, "%s.%03dZ %s %s\n", stamp, static_cast<int>(millis), nameOf(level),
               text.c_str());
}

}  // namespace jw::cloud::server
