/*
 * Checks conversion in both directions between DateTime's microsecond count and the channel
 * Timestamp, which holds whole seconds plus nanoseconds. The cases include negative instants and
 * the bounds kTimestampMinSeconds and kTimestampEndSeconds.
 */
#include "models/date_time.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace jotwell {
namespace {

using jw::channels::Timestamp;

TEST(DateTimeTest, ConvertsToTimestampsWithFlooredSeconds) {
  struct Case {
    std::int64_t micros;
    Timestamp timestamp;
  };
  // Negative counts floor the seconds and keep the nanos non-negative: -1 microsecond becomes -1 s
  // plus 999,999,000 ns, and -1,500,000 becomes -2 s plus 500,000,000 ns.
  const Case cases[] = {
      {0, {0, 0}},
      {1, {0, 1000}},
      {1'500'000, {1, 500'000'000}},
      {-1, {-1, 999'999'000}},
      {-1'500'000, {-2, 500'000'000}},
      {kTimestampMinSeconds * 1'000'000, {kTimestampMinSeconds, 0}},
      {kTimestampEndSeconds * 1'000'000 - 1, {kTimestampEndSeconds - 1, 999'999'000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.micros);
    const DateTime time = DateTime::fromMicrosecondsSinceEpoch(c.micros);
    EXPECT_EQ(time.toTimestamp(), c.timestamp);
    // Every case holds whole microseconds, so the conversion back must give the very same instant.
    EXPECT_EQ(DateTime::fromTimestamp(c.timestamp), time);
  }
}

TEST(DateTimeTest, DropsTheSubMicrosecondPartOfATimestamp) {
  // Nanos below a microsecond are dropped, not rounded: 999,999,999 ns gives 999,999 µs, and -1 s
  // plus 999 ns stays at -1,000,000 µs.
  EXPECT_EQ(DateTime::fromTimestamp({1, 999'999'999}).microsecondsSinceEpoch(), 1'999'999);
  EXPECT_EQ(DateTime::fromTimestamp({-1, 999}).microsecondsSinceEpoch(), -1'000'000);
}

TEST(DateTimeTest, RejectsWhatATimestampCannotHold) {
  EXPECT_THROW(
      DateTime::fromMicrosecondsSinceEpoch(kTimestampMinSeconds * 1'000'000 - 1).toTimestamp(),
      std::out_of_range);
  EXPECT_THROW(DateTime::fromMicrosecondsSinceEpoch(kTimestampEndSeconds * 1'000'000).toTimestamp(),
               std::out_of_range);
  // kTimestampEndSeconds is exclusive and kTimestampMinSeconds inclusive, and the nanos must lie
  // from 0 to 999,999,999.
  EXPECT_THROW(DateTime::fromTimestamp({kTimestampEndSeconds, 0}), std::out_of_range);
  EXPECT_THROW(DateTime::fromTimestamp({kTimestampMinSeconds - 1, 999'999'999}), std::out_of_range);
  EXPECT_THROW(DateTime::fromTimestamp({0, 1'000'000'000}), std::out_of_range);
  EXPECT_THROW(DateTime::fromTimestamp({0, -1}), std::out_of_range);
}

}  // namespace
}  // namespace jotwell
