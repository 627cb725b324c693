/*
 * Converts between DateTime's microsecond count and the channel's seconds-plus-nanoseconds
 * timestamp, and checks each direction against the range a timestamp may hold.
 */
#include "models/date_time.h"

#include <stdexcept>
#include <string>

namespace jotwell {
namespace {
constexpr std::int64_t kMicrosPerSecond = 1'000'000;

bool inTimestampRange(std::int64_t seconds) {
  return seconds >= kTimestampMinSeconds && seconds < kTimestampEndSeconds;
}
}  // namespace

DateTime DateTime::fromTimestamp(jw::channels::Timestamp timestamp) {
  if (!inTimestampRange(timestamp.seconds) || timestamp.nanoseconds < 0 ||
      timestamp.nanoseconds > 999'999'999) {
    throw std::out_of_range("Timestamp out of range: " + std::to_string(timestamp.seconds) + " s " +
                            std::to_string(timestamp.nanoseconds) + " ns");
  }
  // For example, 1 s and 1,500 ns give 1,000,001 microseconds, and the 500 ns below a microsecond
  // are dropped.
  return DateTime(timestamp.seconds * kMicrosPerSecond + timestamp.nanoseconds / 1000);
}

jw::channels::Timestamp DateTime::toTimestamp() const {
  std::int64_t seconds = microseconds_ / kMicrosPerSecond;
  // For example, -1,500,000 µs divides to -1 s with a remainder of -500,000, so seconds becomes -2
  // and the nanoseconds 500,000,000, which keeps them non-negative.
  if (microseconds_ % kMicrosPerSecond < 0) {
    --seconds;  // floor, not truncation, for instants before the epoch
  }
  if (!inTimestampRange(seconds)) {
    throw std::out_of_range("Date-time out of the timestamp range: " +
                            std::to_string(microseconds_) + " microseconds since the epoch");
  }
  // After the floor this lies from 0 to 999,999, so it fits in 32 bits, and times 1000 it stays
  // below one billion.
  const auto micros = static_cast<std::int32_t>(microseconds_ - seconds * kMicrosPerSecond);
  return jw::channels::Timestamp{seconds, micros * 1000};
}

}  // namespace jotwell
