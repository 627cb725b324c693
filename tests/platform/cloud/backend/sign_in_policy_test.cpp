/*
 * Checks the sign-in policy's wait after repeated failures and its choice of whether an attempt
 * must wait, from the counts it is given.
 */
#include "platform/cloud/backend/sign_in_policy.h"

#include <gtest/gtest.h>

#include <vector>

namespace jw::cloud::backend {
namespace {

using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;

TEST(SignInPolicyTest, EachFailurePastTheFreeOnesDoublesTheWaitUpToTheCap) {
  // Two failures are free. The third sets 1 s, and each failure after that doubles the wait: 12
  // failures give 2^9 = 512 s. Thirteen would give 1024 s, which is over 15 minutes, so the wait
  // is capped at 15 minutes from then on.
  const std::vector<std::pair<std::int64_t, milliseconds>> cases = {
      {0, milliseconds(0)}, {2, milliseconds(0)}, {3, seconds(1)},
      {4, seconds(2)},      {5, seconds(4)},      {12, seconds(512)},
      {13, minutes(15)},    {14, minutes(15)},    {100000, minutes(15)},
  };
  for (const auto& [failures, delay] : cases) {
    EXPECT_EQ(SignInPolicy::delayAfter(failures), delay) << failures;
  }
}

TEST(SignInPolicyTest, AnAttemptWaitsForItsEmailItsAddressOrTheWholeBackend) {
  struct Case {
    SignInCounts counts;
    bool mustWait;
    const char* why;
  };
  const auto ms = [](std::int64_t count) { return milliseconds(count); };
  // In these cases the first two fields are the e-mail's failures and the time since its last
  // failure. The third is the backend-wide count per minute, which is refused at 100. The fourth
  // is the address's count per minute, which is refused at 20.
  const std::vector<Case> cases = {
      {{0, ms(0), 0, 0}, false, "nothing failed"},
      {{2, ms(0), 2, 2}, false, "two failures are free"},
      {{3, ms(999), 3, 3}, true, "the third failure's second is not over"},
      {{3, ms(1000), 3, 3}, false, "the third failure's second is over"},
      {{40, minutes(15) - ms(1), 0, 0}, true, "the cap is still running"},
      {{40, minutes(15), 0, 0}, false, "past the cap the right password passes"},
      {{0, ms(0), 99, 19}, false, "below both limits per minute"},
      {{0, ms(0), 100, 0}, true, "the whole backend's limit"},
      {{0, ms(0), 20, 20}, true, "the address's limit"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SignInPolicy::mustWait(c.counts), c.mustWait) << c.why;
  }
}

}  // namespace
}  // namespace jw::cloud::backend
