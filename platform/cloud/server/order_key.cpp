#include "platform/cloud/server/order_key.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <string_view>

namespace jw::cloud::server {
namespace {

using channels::Value;
using Kind = Value::Kind;
using Key = std::vector<std::uint8_t>;

// One byte per kind, in the kinds' order; every one above the end mark of lists and maps.
enum Mark : std::uint8_t {
  kEnd = 0x00,
  kEntry = 0x01,
  kNull = 0x10,
  kBool = 0x20,
  kNumber = 0x30,
  kTime = 0x40,
  kText = 0x50,
  kBytes = 0x60,
  kList = 0x70,
  kMap = 0x80,
};

void putBigEndian(Key& key, std::uint64_t value, int bytes) {
  for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) {
    key.push_back(static_cast<std::uint8_t>(value >> shift));
  }
}

// Each zero byte doubled as 00 FF and the whole closed by 00 01, so that a text ends before any
// longer one it begins and the bytes after it cannot change how it compares.
void putEscaped(Key& key, std::string_view bytes) {
  for (const char c : bytes) {
    key.push_back(static_cast<std::uint8_t>(c));
    if (c == '\0') {
      key.push_back(0xff);
    }
  }
  key.push_back(0x00);
  key.push_back(0x01);
}

// Integers and doubles on one scale: the value rounded to the nearest double, whose bits are
// turned to compare as unsigned numbers, then what rounding took off (an integer beyond 2^53
// loses at most 2^10 to it). NaN comes before every number.
void putNumber(Key& key, const Value& value) {
  double rounded = 0;
  std::int64_t remainder = 0;
  if (value.isInt()) {
    const std::int64_t exact = value.asInt();
    rounded = static_cast<double>(exact);
    // 2^63 itself is no int64: what an integer rounded up to it lost is counted from below.
    remainder = rounded >= 9223372036854775808.0
                    ? (exact - std::numeric_limits<std::int64_t>::max()) - 1
                    : exact - static_cast<std::int64_t>(rounded);
  } else {
    rounded = value.asDouble();
    if (std::isnan(rounded)) {
      key.push_back(0x00);
      return;
    }
  }
  key.push_back(0x01);
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(rounded == 0 ? 0.0 : rounded);
  putBigEndian(key, (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63), 8);
  putBigEndian(key, static_cast<std::uint64_t>(remainder + 0x8000), 2);
}

void put(Key& key, const Value& value) {
  switch (value.kind()) {
    case Kind::null:
      key.push_back(kNull);
      return;
    case Kind::boolean:
      key.push_back(kBool);
      key.push_back(value.asBool() ? 1 : 0);
      return;
    case Kind::integer:
    case Kind::real:
      key.push_back(kNumber);
      putNumber(key, value);
      return;
    case Kind::timestamp: {
      key.push_back(kTime);
      key.push_back(0x01);
      const auto time = value.asTimestamp();
      putBigEndian(key, static_cast<std::uint64_t>(time.seconds) ^ (std::uint64_t{1} << 63), 8);
      putBigEndian(key, static_cast<std::uint32_t>(time.nanoseconds) ^ (std::uint32_t{1} << 31), 4);
      return;
    }
    case Kind::serverTimestamp:  // after every real time
      key.push_back(kTime);
      key.push_back(0x02);
      return;
    case Kind::text:
      key.push_back(kText);
      putEscaped(key, value.asString());
      return;
    case Kind::bytes: {
      key.push_back(kBytes);
      const auto& bytes = value.asBytes();
      putEscaped(key, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
      return;
    }
    case Kind::list:
      key.push_back(kList);
      for (const auto& element : value.asList()) {
        put(key, element);
      }
      key.push_back(kEnd);
      return;
    case Kind::map: {
      key.push_back(kMap);
      std::vector<const channels::Map::Entry*> entries;
      for (const auto& entry : value.asMap()) {
        entries.push_back(&entry);
      }
      std::sort(entries.begin(), entries.end(), [](const auto* a, const auto* b) {
        return std::string_view(a->first) < std::string_view(b->first);
      });
      for (const auto* entry : entries) {
        key.push_back(kEntry);
        putEscaped(key, entry->first);
        put(key, entry->second);
      }
      key.push_back(kEnd);
      return;
    }
  }
}

}  // namespace

std::vector<std::uint8_t> orderKey(const channels::Value& value) {
  Key key;
  put(key, value);
  return key;
}

}  // namespace jw::cloud::server
