#include "platform/cloud/backend/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace jw::cloud::backend {
namespace {

// Below this many indexes per thread, starting one costs more than it saves.
constexpr std::size_t kMinIndexesPerThread = 512;
constexpr std::size_t kMaxThreads = 4;
// The threads take the indexes in small runs, so that a thread that starts late on a busy
// machine leaves its share to the others instead of being waited for.
constexpr std::size_t kIndexesPerRun = 64;

}  // namespace

void parallelFor(std::size_t count, const std::function<void(std::size_t index)>& work) {
  const std::size_t available = std::max<std::size_t>(1, std::thread::hardware_concurrency());
  const std::size_t threads =
      std::clamp<std::size_t>(count / kMinIndexesPerThread, 1, std::min(kMaxThreads, available));
  std::atomic<std::size_t> next{0};
  const auto takeRuns = [&] {
    for (;;) {
      const std::size_t begin = next.fetch_add(kIndexesPerRun);
      if (begin >= count) {
        return;
      }
      const std::size_t end = std::min(count, begin + kIndexesPerRun);
      for (std::size_t index = begin; index < end; ++index) {
        work(index);
      }
    }
  };
  std::vector<std::thread> helpers;
  helpers.reserve(threads - 1);
  try {
    while (helpers.size() + 1 < threads) {
      helpers.emplace_back(takeRuns);
    }
  } catch (const std::system_error&) {
    // Fewer threads to be had: the ones there are, this one among them, take every run.
  }
  takeRuns();
  for (auto& helper : helpers) {
    helper.join();
  }
}

}  // namespace jw::cloud::backend
