#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <string>

namespace jw::cloud::backend {

// Counts failed sign-ins per e-mail: after kMaxFailures within kWindow, sign-ins for that e-mail
// are refused until the oldest of them leaves the window. Not thread-safe.
class SignInLimiter {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  static constexpr int kMaxFailures = 5;
  static constexpr std::chrono::minutes kWindow{10};

  explicit SignInLimiter(Clock clock) : clock_(std::move(clock)) {}

  bool isBlocked(const std::string& email);
  void recordFailure(const std::string& email);
  void recordSuccess(const std::string& email) { failures_.erase(email); }

 private:
  void forgetExpired(std::deque<std::chrono::steady_clock::time_point>& times);

  Clock clock_;
  std::map<std::string, std::deque<std::chrono::steady_clock::time_point>> failures_;
};

}  // namespace jw::cloud::backend
