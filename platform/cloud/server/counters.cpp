/*
 * Renders the counters as one line of JSON for the health page, loading each atomic separately, so
 * values taken a moment apart may disagree slightly.
 */
#include "platform/cloud/server/counters.h"

namespace jw::cloud::server {

std::string Counters::json(bool stopping) const {
  auto entry = [](const char* name, const std::atomic<std::int64_t>& value) {
    // Each entry begins with its own comma, which works because the status field always comes
    // first.
    return std::string(",\"") + name + "\":" + std::to_string(value.load());
  };
  return std::string("{\"status\":\"") + (stopping ? "stopping" : "ok") + "\"" +
         entry("connections", connections) + entry("requests", requests) +
         entry("failedRequests", failedRequests) + entry("commits", commits) +
         entry("replayedBatches", replayedBatches) + entry("pushes", pushes) +
         entry("refusedMessages", refusedMessages) + "}\n";
}

}  // namespace jw::cloud::server
