#include "platform/cloud/backend/document_codec.h"

#include <cstring>
#include <string>

#include "platform/cloud/backend/cloud_error.h"

namespace jw::cloud::backend {
namespace {

using channels::Map;
using channels::Value;

enum Tag : std::uint8_t {
  tagNull,
  tagFalse,
  tagTrue,
  tagInt,
  tagDouble,
  tagText,
  tagBytes,
  tagList,
  tagMap,
  tagTimestamp,
  tagServerTimestamp,
};

// Deeper than any valid document (validation allows far less); guards the decoder's stack.
constexpr int kMaxDepth = 64;

class Writer {
 public:
  std::vector<std::uint8_t> bytes;

  void varint(std::uint64_t v) {
    while (v >= 0x80) {
      bytes.push_back(static_cast<std::uint8_t>(v | 0x80));
      v >>= 7;
    }
    bytes.push_back(static_cast<std::uint8_t>(v));
  }
  void fixed(std::uint64_t v, int count) {
    for (int i = 0; i < count; ++i) {
      bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
  }
  void text(const std::string& s) {
    varint(s.size());
    bytes.insert(bytes.end(), s.begin(), s.end());
  }
  void map(const Map& m) {
    varint(m.size());
    for (const auto& [key, value] : m) {
      text(key);
      this->value(value);
    }
  }
  void value(const Value& v) {
    switch (v.kind()) {
      case Value::Kind::null:
        bytes.push_back(tagNull);
        break;
      case Value::Kind::boolean:
        bytes.push_back(v.asBool() ? tagTrue : tagFalse);
        break;
      case Value::Kind::integer:
        bytes.push_back(tagInt);
        fixed(static_cast<std::uint64_t>(v.asInt()), 8);
        break;
      case Value::Kind::real: {
        bytes.push_back(tagDouble);
        std::uint64_t bits = 0;
        const double d = v.asDouble();
        std::memcpy(&bits, &d, sizeof bits);
        fixed(bits, 8);
        break;
      }
      case Value::Kind::text:
        bytes.push_back(tagText);
        text(v.asString());
        break;
      case Value::Kind::bytes:
        bytes.push_back(tagBytes);
        varint(v.asBytes().size());
        bytes.insert(bytes.end(), v.asBytes().begin(), v.asBytes().end());
        break;
      case Value::Kind::list:
        bytes.push_back(tagList);
        varint(v.asList().size());
        for (const auto& element : v.asList()) {
          value(element);
        }
        break;
      case Value::Kind::map:
        bytes.push_back(tagMap);
        map(v.asMap());
        break;
      case Value::Kind::timestamp:
        bytes.push_back(tagTimestamp);
        fixed(static_cast<std::uint64_t>(v.asTimestamp().seconds), 8);
        fixed(static_cast<std::uint32_t>(v.asTimestamp().nanoseconds), 4);
        break;
      case Value::Kind::serverTimestamp:
        bytes.push_back(tagServerTimestamp);
        break;
    }
  }
};

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool atEnd() const { return pos_ == bytes_.size(); }

  std::uint8_t byte() {
    need(1);
    return bytes_[pos_++];
  }
  std::uint64_t varint() {
    std::uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      const std::uint8_t b = byte();
      v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
      if ((b & 0x80) == 0) {
        return v;
      }
    }
    fail();
  }
  std::uint64_t fixed(int count) {
    need(static_cast<std::size_t>(count));
    std::uint64_t v = 0;
    for (int i = 0; i < count; ++i) {
      v |= static_cast<std::uint64_t>(bytes_[pos_++]) << (8 * i);
    }
    return v;
  }
  std::size_t length() {
    const std::uint64_t n = varint();
    if (n > bytes_.size() - pos_) {
      fail();
    }
    return static_cast<std::size_t>(n);
  }
  std::string text() {
    const std::size_t n = length();
    std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
    pos_ += n;
    return s;
  }
  Map map(int depth) {
    if (depth > kMaxDepth) {
      fail();
    }
    const std::size_t n = length();
    Map m;
    for (std::size_t i = 0; i < n; ++i) {
      auto key = text();
      m.set(std::move(key), value(depth + 1));
    }
    return m;
  }
  Value value(int depth) {
    switch (byte()) {
      case tagNull:
        return Value();
      case tagFalse:
        return Value(false);
      case tagTrue:
        return Value(true);
      case tagInt:
        return Value(static_cast<std::int64_t>(fixed(8)));
      case tagDouble: {
        const std::uint64_t bits = fixed(8);
        double d = 0;
        std::memcpy(&d, &bits, sizeof d);
        return Value(d);
      }
      case tagText:
        return Value(text());
      case tagBytes: {
        const std::size_t n = length();
        channels::Bytes b(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_),
                          bytes_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
        pos_ += n;
        return Value(std::move(b));
      }
      case tagList: {
        if (depth > kMaxDepth) {
          fail();
        }
        const std::size_t n = length();
        channels::List list;
        list.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
          list.push_back(value(depth + 1));
        }
        return Value(std::move(list));
      }
      case tagMap:
        return Value(map(depth));
      case tagTimestamp: {
        const auto seconds = static_cast<std::int64_t>(fixed(8));
        const auto nanos = static_cast<std::int32_t>(fixed(4));
        if (nanos < 0 || nanos > 999999999) {
          fail();
        }
        return Value(channels::Timestamp{seconds, nanos});
      }
      case tagServerTimestamp:
        return Value(channels::ServerTimestamp{});
      default:
        fail();
    }
  }

 private:
  void need(std::size_t n) const {
    if (n > bytes_.size() - pos_) {
      fail();
    }
  }
  [[noreturn]] static void fail() {
    throw CloudError("data-loss", "A stored document is malformed");
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

}  // namespace

std::vector<std::uint8_t> encodeDocument(const Map& data) {
  Writer writer;
  writer.map(data);
  return std::move(writer.bytes);
}

Map decodeDocument(std::span<const std::uint8_t> bytes) {
  Reader reader(bytes);
  Map map = reader.map(0);
  if (!reader.atEnd()) {
    throw CloudError("data-loss", "A stored document is malformed");
  }
  return map;
}

std::size_t encodedSize(const Map& data) {
  return encodeDocument(data).size();
}

}  // namespace jw::cloud::backend
