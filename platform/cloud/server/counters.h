#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace jw::cloud::server {

// What the health page reports. Thread-safe.
struct Counters {
  std::atomic<std::int64_t> connections{0};  // open now
  std::atomic<std::int64_t> requests{0};
  std::atomic<std::int64_t> failedRequests{0};
  std::atomic<std::int64_t> commits{0};
  std::atomic<std::int64_t> replayedBatches{0};  // sent again and answered from memory
  std::atomic<std::int64_t> pushes{0};
  std::atomic<std::int64_t> refusedMessages{0};  // malformed, oversized or of another version

  // {"status":"ok","connections":n,...}
  std::string json(bool stopping) const;
};

}  // namespace jw::cloud::server
