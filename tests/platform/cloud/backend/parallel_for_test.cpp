#include "platform/cloud/backend/parallel_for.h"

#include <gtest/gtest.h>

#include <vector>

namespace jw::cloud::backend {
namespace {

// Every index is worked on exactly once, whether the work stays on the calling thread (few
// indexes) or is spread over several, with the parts' borders where they fall.
TEST(ParallelForTest, WorksOnEveryIndexExactlyOnce) {
  for (const std::size_t count : {0u, 1u, 511u, 1024u, 2049u, 10'001u}) {
    std::vector<int> visits(count, 0);
    parallelFor(count, [&visits](std::size_t index) { ++visits[index]; });
    EXPECT_EQ(visits, std::vector<int>(count, 1)) << count;
  }
}

}  // namespace
}  // namespace jw::cloud::backend
