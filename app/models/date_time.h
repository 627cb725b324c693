#pragma once

#include <compare>
#include <cstdint>

#include "platform/engine/channels/value.h"

namespace jotwell {

// An instant with microsecond precision. It is held as the microseconds since the Unix epoch and
// shown in the local time zone; documents store it as the database's timestamp.
class DateTime {
 public:
  static constexpr DateTime fromMicrosecondsSinceEpoch(std::int64_t microseconds) {
    return DateTime(microseconds);
  }
  // Whole microseconds; the sub-microsecond part of the nanoseconds is dropped. Throws
  // std::out_of_range for a timestamp outside the range a timestamp may hold.
  static DateTime fromTimestamp(jw::channels::Timestamp timestamp);

  constexpr std::int64_t microsecondsSinceEpoch() const { return microseconds_; }
  // Throws std::out_of_range when the instant lies outside the years 0001 to 9999 (UTC), which
  // is all a timestamp can hold.
  jw::channels::Timestamp toTimestamp() const;

  auto operator<=>(const DateTime&) const = default;

 private:
  constexpr explicit DateTime(std::int64_t microseconds) : microseconds_(microseconds) {}

  std::int64_t microseconds_;
};

// The seconds a timestamp covers: from 0001-01-01 00:00:00 UTC up to, not including,
// 10000-01-01 00:00:00 UTC.
inline constexpr std::int64_t kTimestampMinSeconds = -62'135'596'800;
inline constexpr std::int64_t kTimestampEndSeconds = 253'402'300'800;

}  // namespace jotwell
