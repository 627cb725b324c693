/*
 * Encodes and decodes the channel message format that codec.h lays out. Writer serializes a Value,
 * a Map or an Encoder's piecewise calls into bytes, or in count mode only totals their length;
 * Reader walks a byte range and rebuilds a Value. Both sides enforce the nesting depth, the
 * kMaxMessageSize byte limit and the kMaxMessageValues value limit as they go. Values are counted
 * from each list or map header before its items are read or written. Encoder keeps a stack of the
 * values each open container still owes, which checks the caller's order of calls, while Writer
 * checks the content.
 */
#include "platform/engine/channels/codec.h"

#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <unordered_set>

namespace jw::channels {

namespace {

// The type byte that precedes each value's payload. The timestamp kinds sit at 0x80 and above,
// apart from the core types 0 to 8.
enum TypeByte : std::uint8_t {
  kNull = 0,
  kTrue = 1,
  kFalse = 2,
  kInt = 3,
  kDouble = 4,
  kText = 5,
  kBytes = 6,
  kList = 7,
  kMap = 8,
  kTimestamp = 0x80,
  kServerTimestamp = 0x81,
};

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  // A leading run of ASCII eight bytes at a time: most text is ASCII.
  for (; end - p >= 8; p += 8) {
    std::uint64_t eight = 0;
    std::memcpy(&eight, p, 8);
    // A set high bit in any of the eight bytes stops the scan, and the byte-by-byte loop below
    // resumes at the start of that block.
    if ((eight & 0x8080808080808080u) != 0) {
      break;
    }
  }
  while (p < end) {
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // 0xC0 and 0xC1 could only begin overlong two-byte forms, and 0x80 to 0xBF are continuation
    // bytes, so both reach the final else.
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      // The range of the second byte depends on the lead byte. After 0xE0 it must be at least 0xA0
      // (otherwise overlong), after 0xED at most 0x9F (otherwise a surrogate), after 0xF0 at least
      // 0x90, and after 0xF4 at most 0x8F (otherwise above U+10FFFF).
      if (c == 0xE0)
        low = 0xA0;
      if (c == 0xED)
        high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      if (c == 0xF0)
        low = 0x90;
      if (c == 0xF4)
        high = 0x8F;
    } else {
      return false;
    }
    // The length is checked first, so p[1] is read only when the whole sequence is present. A lone
    // 0xE2 at the end fails here.
    if (static_cast<std::size_t>(end - p) < length || p[1] < low || p[1] > high) {
      return false;
    }
    for (std::size_t i = 2; i < length; ++i) {
      if (p[i] < 0x80 || p[i] > 0xBF) {
        return false;
      }
    }
    p += length;
  }
  return true;
}

std::string tooLarge() {
  // Shifting right by 20 gives the limit in MiB, which is 64.
  return "a message larger than " + std::to_string(kMaxMessageSize >> 20) + " MiB";
}

std::string tooManyValues() {
  return "a message of more than " + std::to_string(kMaxMessageValues) + " values";
}

}  // namespace

// Writes a message, or only counts its bytes (with the same checks) when made to count.
class detail::Writer {
 public:
  enum class Mode { write, count };
  // In count mode put() only advances length_, so the same traversal and checks run without
  // building any output.
  explicit Writer(Mode mode = Mode::write) : counting_(mode == Mode::count) {}

  // The message's own value.
  void root() { items(1); }

  // The per-value check runs before a value's bytes are added, so the last value's bytes are
  // checked only here.
  Bytes take() {
    checkLength();
    return std::move(out_);
  }
  std::size_t length() const { return length_; }
  void checkLength() const {
    if (length_ > kMaxMessageSize) {
      throw CodecError(tooLarge());
    }
  }

  // Used by Encoder: only the header is written here, and the items arrive through later calls.
  void beginList(std::size_t n, std::size_t depth) {
    nesting(depth);
    checkLength();
    byte(kList);
    items(n);
    size(n);
  }
  void beginMap(std::size_t n, std::size_t depth) {
    nesting(depth);
    checkLength();
    byte(kMap);
    items(n);
    size(n);
  }

  // Keys are not counted as values. Only the entries are, through items(m.size()).
  void map(const Map& m, std::size_t depth) {
    nesting(depth);
    byte(kMap);
    items(m.size());
    size(m.size());
    for (const auto& [key, item] : m) {
      text(key);
      value(item, depth + 1);
    }
  }

  void value(const Value& v, std::size_t depth) {
    nesting(depth);
    // Checked before each value, so a too-large message is refused while it is built.
    checkLength();
    switch (v.kind()) {
      case Value::Kind::null:
        byte(kNull);
        break;
      case Value::Kind::boolean:
        byte(v.asBool() ? kTrue : kFalse);
        break;
      case Value::Kind::integer:
        byte(kInt);
        // Integers and doubles are stored as their 64-bit patterns, least significant byte first,
        // so a double keeps its exact bits.
        fixed(static_cast<std::uint64_t>(v.asInt()), 8);
        break;
      case Value::Kind::real:
        byte(kDouble);
        fixed(std::bit_cast<std::uint64_t>(v.asDouble()), 8);
        break;
      case Value::Kind::text:
        byte(kText);
        text(v.asString());
        break;
      case Value::Kind::bytes:
        byte(kBytes);
        payload(v.asBytes().size());
        put(v.asBytes().data(), v.asBytes().size());
        break;
      case Value::Kind::list:
        byte(kList);
        items(v.asList().size());
        size(v.asList().size());
        for (const auto& item : v.asList()) {
          value(item, depth + 1);
        }
        break;
      case Value::Kind::map:
        // The map is passed this value's own depth, because map() checks that depth and then
        // places its entries one deeper.
        map(v.asMap(), depth);
        break;
      case Value::Kind::timestamp:
        byte(kTimestamp);
        fixed(static_cast<std::uint64_t>(v.asTimestamp().seconds), 8);
        fixed(static_cast<std::uint32_t>(v.asTimestamp().nanoseconds), 4);
        break;
      case Value::Kind::serverTimestamp:
        byte(kServerTimestamp);
        break;
    }
  }

  void text(const std::string& s) {
    if (!isValidUtf8(s)) {
      throw CodecError("text that is not UTF-8");
    }
    payload(s.size());
    put(s.data(), s.size());
  }

 private:
  // The root is at depth 0, so depth kMaxNestingDepth is still allowed and one level more throws.
  static void nesting(std::size_t depth) {
    if (depth > kMaxNestingDepth) {
      throw CodecError("nesting deeper than " + std::to_string(kMaxNestingDepth));
    }
  }
  void put(const void* data, std::size_t n) {
    length_ += n;
    if (!counting_) {
      const auto* bytes = static_cast<const std::uint8_t*>(data);
      out_.insert(out_.end(), bytes, bytes + n);
    }
  }
  void byte(std::uint8_t b) { put(&b, 1); }
  // Writes the low `bytes` bytes of v, least significant first: 0x0102 over 4 bytes gives 02 01 00
  // 00.
  void fixed(std::uint64_t v, int bytes) {
    std::uint8_t little[8];
    for (int i = 0; i < bytes; ++i) {
      little[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    put(little, static_cast<std::size_t>(bytes));
  }
  void size(std::size_t n) {
    if (n > std::numeric_limits<std::uint32_t>::max()) {
      throw CodecError("a size beyond 4 GiB");
    }
    fixed(n, 4);
  }
  // A count of values to come, each counted against the limit before any is written.
  void items(std::size_t n) {
    // The limit minus values_ is used instead of the sum, which cannot overflow. values_ never
    // exceeds the limit, so the subtraction cannot wrap.
    if (n > kMaxMessageValues - values_) {
      throw CodecError(tooManyValues());
    }
    values_ += n;
  }
  // The size of text or bytes about to be copied in, refused before the copy when too large.
  void payload(std::size_t n) {
    // The first test keeps the sum from overflowing when n is huge. The 4 covers the size prefix
    // written before the payload.
    if (n > kMaxMessageSize || length_ + 4 + n > kMaxMessageSize) {
      throw CodecError(tooLarge());
    }
    size(n);
  }
  bool counting_;
  Bytes out_;
  std::size_t length_ = 0;
  std::size_t values_ = 0;
};

namespace {

class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}

  // The root value counts as one, as Writer::root() does.
  Value message() {
    values_ = 1;
    Value v = value(0);
    if (p_ != end_) {
      fail("trailing bytes after the value");
    }
    return v;
  }

 private:
  [[noreturn]] void fail(const std::string& why) const {
    throw CodecError("malformed message: " + why);
  }

  std::size_t remaining() const { return static_cast<std::size_t>(end_ - p_); }

  void need(std::size_t n) const {
    if (remaining() < n) {
      fail("truncated");
    }
  }
  std::uint64_t fixed(int bytes) {
    need(static_cast<std::size_t>(bytes));
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) {
      v |= static_cast<std::uint64_t>(p_[i]) << (8 * i);
    }
    p_ += bytes;
    return v;
  }
  // A count of items that each take at least one byte: never more than what is left.
  std::size_t count() {
    // Every counted item takes at least one byte, so a count larger than the bytes left is refused
    // before any reserve allocates for it.
    const auto n = static_cast<std::size_t>(fixed(4));
    if (n > remaining()) {
      fail("a size beyond the message");
    }
    return n;
  }
  // A count of values to come, counted against the limit before any of them is decoded or
  // allocated.
  std::size_t itemCount() {
    const std::size_t n = count();
    if (n > kMaxMessageValues - values_) {
      fail(tooManyValues());
    }
    values_ += n;
    return n;
  }
  std::string text() {
    const std::size_t n = count();
    std::string s(reinterpret_cast<const char*>(p_), n);
    p_ += n;
    if (!isValidUtf8(s)) {
      fail("text that is not UTF-8");
    }
    return s;
  }

  // A document has a dozen keys: comparing each new key with those before costs less than
  // hashing them. Larger maps are checked through a set.
  static constexpr std::size_t kKeysComparedInPlace = 16;

  Map map(std::size_t n, std::size_t depth) {
    Map map;
    map.reserve(n);
    std::unordered_set<std::string_view> keys;  // views into the message, which outlives them
    for (std::size_t i = 0; i < n; ++i) {
      // The key's bytes start after its 4-byte size. The set stores views into the message there,
      // not into key, which is moved into the map.
      const std::uint8_t* keyStart = p_ + 4;
      std::string key = text();
      // Up to kKeysComparedInPlace keys, repeats are found by searching the map; larger maps use
      // the set.
      const bool repeated =
          n <= kKeysComparedInPlace
              ? map.find(key) != nullptr
              : !keys.emplace(reinterpret_cast<const char*>(keyStart), key.size()).second;
      if (repeated) {
        fail("a repeated map key");
      }
      map.append(std::move(key), value(depth + 1));
    }
    return map;
  }

  Value value(std::size_t depth) {
    if (depth > kMaxNestingDepth) {
      fail("nesting deeper than " + std::to_string(kMaxNestingDepth));
    }
    need(1);
    const std::uint8_t type = *p_++;
    switch (type) {
      case kNull:
        return Value();
      case kTrue:
        return Value(true);
      case kFalse:
        return Value(false);
      case kInt:
        // The unsigned pattern is reinterpreted as signed, which reverses the Writer's cast.
        return Value(static_cast<std::int64_t>(fixed(8)));
      case kDouble:
        return Value(std::bit_cast<double>(fixed(8)));
      case kText:
        return Value(text());
      case kBytes: {
        const std::size_t n = count();
        Bytes bytes(p_, p_ + n);
        p_ += n;
        return Value(std::move(bytes));
      }
      case kList: {
        const std::size_t n = itemCount();
        List list;
        list.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
          list.push_back(value(depth + 1));
        }
        return Value(std::move(list));
      }
      case kMap:
        return Value(map(itemCount(), depth));
      case kTimestamp: {
        const auto seconds = static_cast<std::int64_t>(fixed(8));
        // Going through uint32 first lets the 4 bytes regain their sign; neither field is
        // range-checked.
        const auto nanoseconds = static_cast<std::int32_t>(static_cast<std::uint32_t>(fixed(4)));
        return Value(Timestamp{seconds, nanoseconds});
      }
      case kServerTimestamp:
        return Value(ServerTimestamp{});
      default:
        // fail() is [[noreturn]], so no return is needed after the switch.
        fail("unknown type byte " + std::to_string(type));
    }
  }

  const std::uint8_t* p_;
  const std::uint8_t* end_;
  std::size_t values_ = 0;
};

}  // namespace

CodecError::CodecError(const std::string& message) : std::runtime_error(message) {}

using detail::Writer;

// The stack starts with one slot for the root value, to be taken by the first value or container.
Encoder::Encoder() : writer_(std::make_unique<Writer>()) {
  writer_->root();
  remaining_.push_back(1);
}

Encoder::~Encoder() = default;
Encoder::Encoder(Encoder&&) noexcept = default;
Encoder& Encoder::operator=(Encoder&&) noexcept = default;

// Each value or begun container uses one slot of the innermost open container. A value beyond the
// count throws before anything is written.
void Encoder::item() {
  if (remaining_.empty() || remaining_.back() == 0) {
    throw std::logic_error("a value beyond the count of its list or map");
  }
  --remaining_.back();
}

void Encoder::beginList(std::size_t count) {
  item();
  // The depth is the number of enclosing open containers, so a root list is at depth 0.
  writer_->beginList(count, remaining_.size() - 1);
  remaining_.push_back(count);
}

void Encoder::beginMap(std::size_t count) {
  item();
  writer_->beginMap(count, remaining_.size() - 1);
  remaining_.push_back(count);
}

// A key uses no slot, so the caller must keep keys and values paired.
void Encoder::key(const std::string& key) {
  writer_->text(key);
}

void Encoder::value(const Value& value) {
  item();
  writer_->value(value, remaining_.size() - 1);
}

void Encoder::value(const Map& map) {
  item();
  writer_->map(map, remaining_.size() - 1);
}

// The root entry is never popped: end() needs at least two entries, and the innermost one must be
// filled.
void Encoder::end() {
  if (remaining_.size() < 2 || remaining_.back() != 0) {
    throw std::logic_error("a list or map ended before its count of values");
  }
  remaining_.pop_back();
}

// The message is complete when only the root entry remains and its value has been written.
Bytes Encoder::take() {
  if (remaining_.size() != 1 || remaining_.back() != 0) {
    throw std::logic_error("a message taken before its value is complete");
  }
  return writer_->take();
}

Bytes encode(const Value& value) {
  Writer writer;
  writer.root();
  writer.value(value, 0);
  return writer.take();
}

Bytes encode(const Map& map) {
  Writer writer;
  writer.root();
  writer.map(map, 0);
  return writer.take();
}

std::size_t encodedSize(const Map& map) {
  Writer writer(Writer::Mode::count);
  writer.root();
  writer.map(map, 0);
  writer.checkLength();
  return writer.length();
}

Value decode(const Bytes& message) {
  return decode(message.data(), message.size());
}

// The size limit is checked before any byte is read.
Value decode(const std::uint8_t* data, std::size_t size) {
  if (size > kMaxMessageSize) {
    throw CodecError(tooLarge());
  }
  return Reader(data, size).message();
}

}  // namespace jw::channels
