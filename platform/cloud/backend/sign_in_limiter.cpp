#include "platform/cloud/backend/sign_in_limiter.h"

namespace jw::cloud::backend {

void SignInLimiter::forgetExpired(std::deque<std::chrono::steady_clock::time_point>& times) {
  const auto now = clock_();
  while (!times.empty() && now - times.front() >= kWindow) {
    times.pop_front();
  }
}

bool SignInLimiter::isBlocked(const std::string& email) {
  const auto found = failures_.find(email);
  if (found == failures_.end()) {
    return false;
  }
  forgetExpired(found->second);
  if (found->second.empty()) {
    failures_.erase(found);
    return false;
  }
  return static_cast<int>(found->second.size()) >= kMaxFailures;
}

void SignInLimiter::recordFailure(const std::string& email) {
  auto& times = failures_[email];
  forgetExpired(times);
  times.push_back(clock_());
}

}  // namespace jw::cloud::backend
