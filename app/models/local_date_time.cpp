/*
 * Converts between an instant and its local calendar fields through the C library's local-time
 * functions; seconds and anything finer are dropped.
 */
#include "models/local_date_time.h"

#include <ctime>

namespace jotwell {
namespace {

constexpr long long kMicrosPerSecond = 1'000'000;

// Rounds toward negative infinity: -1500000 / 1000000 truncates to -1, the remainder is negative,
// so the result is -2, the second before that instant.
long long floorDiv(long long value, long long divisor) {
  return value / divisor - (value % divisor < 0 ? 1 : 0);
}

}  // namespace

LocalDateTime LocalDateTime::of(DateTime time) {
  const auto seconds =
      static_cast<std::time_t>(floorDiv(time.microsecondsSinceEpoch(), kMicrosPerSecond));
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &seconds);
#else
  localtime_r(&seconds, &local);
#endif
  return LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                       local.tm_min};
}

DateTime LocalDateTime::toDateTime() const {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_isdst = -1;  // the zone decides whether daylight saving applies
  // mktime carries out-of-range fields over, e.g. minute 60 becomes the next hour.
  const std::time_t seconds = std::mktime(&local);
  return DateTime::fromMicrosecondsSinceEpoch(static_cast<long long>(seconds) * kMicrosPerSecond);
}

}  // namespace jotwell
