#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/channels/value.h"

namespace jw::channels {

// A message that cannot be encoded or decoded. Decoding never reads past the given bytes.
class CodecError : public std::runtime_error {
 public:
  explicit CodecError(const std::string& message);
};

// The standard message codec. One type byte per value, then its payload:
//   0 null · 1 true · 2 false · 3 int64 · 4 double (both 8 bytes, little-endian)
//   5 text · 6 bytes (uint32 size, then the UTF-8 text or the raw bytes)
//   7 list (uint32 count, then the values) · 8 map (uint32 count, then key text and value pairs)
//   0x80 timestamp (int64 seconds, int32 nanoseconds) · 0x81 server-timestamp placeholder
// A message is exactly one value.
inline constexpr std::size_t kMaxNestingDepth = 64;
// Larger messages, or messages of more values (each item of a list or map counts, as does the
// message's own value), are neither encoded nor decoded: a value takes up to 72 bytes in memory
// however few it takes in the message.
inline constexpr std::size_t kMaxMessageSize = std::size_t{64} << 20;
inline constexpr std::size_t kMaxMessageValues = std::size_t{1} << 21;

namespace detail {
class Writer;
}

// Writes one message piece by piece, for a sender whose value is spread over structures of its
// own, so that they need not be copied into a Value first. The same checks as encode(); a list
// or map is begun with its count, filled with exactly that many values (a map: key() before
// each), and ended.
class Encoder {
 public:
  Encoder();
  ~Encoder();
  Encoder(Encoder&&) noexcept;
  Encoder& operator=(Encoder&&) noexcept;

  void beginList(std::size_t count);
  void beginMap(std::size_t count);
  void key(const std::string& key);
  void value(const Value& value);
  void value(const Map& map);
  void end();
  // The message; throws std::logic_error while a list or map is not complete.
  Bytes take();

 private:
  void item();
  std::unique_ptr<detail::Writer> writer_;
  std::vector<std::size_t> remaining_;  // per open list or map, the values still to come
};

Bytes encode(const Value& value);
// The encoding of Value(map), without copying the map into a value first.
Bytes encode(const Map& map);
// The size of encode(map), with the same failures, without building the message.
std::size_t encodedSize(const Map& map);
// Throws CodecError for a truncated or over-long message, an unknown type byte, a size beyond
// the remaining bytes, invalid UTF-8, a repeated map key, nesting deeper than
// kMaxNestingDepth, or more than kMaxMessageSize bytes or kMaxMessageValues values.
Value decode(const Bytes& message);
Value decode(const std::uint8_t* data, std::size_t size);

}  // namespace jw::channels
