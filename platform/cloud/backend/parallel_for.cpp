#include "platform/cloud/backend/parallel_for.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace jw::cloud::backend {
namespace {

// Below this many indexes per thread, starting one costs more than it saves.
constexpr std::size_t kMinIndexesPerThread = 512;
constexpr std::size_t kMaxThreads = 4;

}  // namespace

void parallelFor(std::size_t count, const std::function<void(std::size_t index)>& work) {
  const std::size_t available = std::max<std::size_t>(1, std::thread::hardware_concurrency());
  const std::size_t threads =
      std::clamp<std::size_t>(count / kMinIndexesPerThread, 1, std::min(kMaxThreads, available));
  const auto runRange = [&](std::size_t part) {
    const std::size_t end = count * (part + 1) / threads;
    for (std::size_t index = count * part / threads; index < end; ++index) {
      work(index);
    }
  };
  std::vector<std::thread> helpers;
  helpers.reserve(threads - 1);
  std::size_t part = 1;
  try {
    for (; part < threads; ++part) {
      helpers.emplace_back(runRange, part);
    }
  } catch (const std::system_error&) {
    // No thread to be had: the parts not handed out run here.
    for (; part < threads; ++part) {
      runRange(part);
    }
  }
  runRange(0);
  for (auto& helper : helpers) {
    helper.join();
  }
}

}  // namespace jw::cloud::backend
