#pragma once

#include <chrono>
#include <cstdint>

#include "platform/cloud/backend/cloud_error.h"

namespace jw::cloud::backend {

// What a store of accounts has counted of the failed sign-ins that bear on one attempt.
struct SignInCounts {
  // The e-mail's failures in a row, and how long ago the last of them was.
  std::int64_t failuresInARow = 0;
  std::chrono::milliseconds sinceLastFailure{0};
  // Failures within the last SignInPolicy::kWindow: of the whole backend, and from the client's
  // network address (none where there is no network).
  std::int64_t recentFailures = 0;
  std::int64_t recentFailuresFromAddress = 0;
};

// The rules that slow password guessing down, whatever keeps the counts. Per e-mail: from the
// third failure in a row on, each failure makes that e-mail wait before its next sign-in (1 s,
// doubling up to 15 minutes); once the wait is over the right password signs in as before and
// clears the count, so a stranger's guesses delay a user but never lock them out. For the
// backend as a whole, and more tightly for one client address: after so many failures within a
// minute, sign-ins wait until the oldest of them is a minute old. A refused attempt counts for
// nothing. Stores keep the counts in their database, so that a restart does not reset them.
class SignInPolicy {
 public:
  static constexpr int kFreeFailures = 2;
  static constexpr std::chrono::seconds kFirstDelay{1};
  static constexpr std::chrono::minutes kMaxDelay{15};
  static constexpr std::chrono::minutes kWindow{1};
  static constexpr int kMaxFailuresPerWindow = 100;
  // Below the whole backend's limit, so that one address alone cannot pause everyone's sign-in.
  static constexpr int kMaxFailuresFromAddressPerWindow = 20;
  // An e-mail whose last failure is this old starts again from none: stores drop its count.
  static constexpr std::chrono::hours kForgetAfter{24};

  // How long an e-mail waits after its last failure.
  static std::chrono::milliseconds delayAfter(std::int64_t failuresInARow);
  static bool mustWait(const SignInCounts& counts);
  // What a sign-in that must wait fails with.
  static CloudError tooManyRequests();
};

}  // namespace jw::cloud::backend
