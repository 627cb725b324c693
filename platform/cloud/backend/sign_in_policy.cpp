/*
 * Applies the per-e-mail backoff and the two per-window limits to counts that any store supplies.
 */
#include "platform/cloud/backend/sign_in_policy.h"

#include <algorithm>

namespace jw::cloud::backend {

std::chrono::milliseconds SignInPolicy::delayAfter(std::int64_t failuresInARow) {
  if (failuresInARow <= kFreeFailures) {
    return std::chrono::milliseconds(0);
  }
  // Past 2^20 s the cap has long been reached; the shift stays defined.
  const std::int64_t doublings = std::min<std::int64_t>(failuresInARow - kFreeFailures - 1, 20);
  // 3 failures give 1 s and 4 give 2 s; 13 would give 1024 s, so the 15-minute cap holds from 13
  // failures on.
  return std::min<std::chrono::milliseconds>(kFirstDelay * (std::int64_t{1} << doublings),
                                             kMaxDelay);
}

bool SignInPolicy::mustWait(const SignInCounts& counts) {
  // With 0 to 2 failures the delay is 0, and a non-negative time since the last failure is never
  // below 0.
  return counts.recentFailures >= kMaxFailuresPerWindow ||
         counts.recentFailuresFromAddress >= kMaxFailuresFromAddressPerWindow ||
         counts.sinceLastFailure < delayAfter(counts.failuresInARow);
}

CloudError SignInPolicy::tooManyRequests() {
  return CloudError("too-many-requests",
                    "Sign-in has been paused after too many failed attempts. Try again later.");
}

}  // namespace jw::cloud::backend
