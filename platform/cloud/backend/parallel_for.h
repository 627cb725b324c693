#pragma once

#include <cstddef>
#include <functional>

namespace jw::cloud::backend {

// Runs `work` for every index below `count`, spread over a few threads (the calling one among
// them) when there are enough indexes to be worth a thread; returns when all are done. `work`
// must not throw, and calls for different indexes must not touch the same data.
void parallelFor(std::size_t count, const std::function<void(std::size_t index)>& work);

}  // namespace jw::cloud::backend
