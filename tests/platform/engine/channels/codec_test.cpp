#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "platform/engine/channels/codec.h"
#include "platform/engine/channels/method_codec.h"

namespace jw::channels {
namespace {

Value everyKind() {
  return Map{
      {"null", nullptr},
      {"true", true},
      {"false", false},
      {"int", std::int64_t{-9007199254740993}},
      {"min", std::numeric_limits<std::int64_t>::min()},
      {"double", 0.1},
      {"negativeZero", -0.0},
      {"nan", std::numeric_limits<double>::quiet_NaN()},
      {"text", "Grüße, 日本 🎉"},
      {"empty", ""},
      {"bytes", Bytes{0, 0xff, 0x80, 7}},
      {"list", List{1, "two", List{}, Map{}}},
      {"map", Map{{"z", 1}, {"a", 2}}},
      {"timestamp", Timestamp{-62135596800, 999999999}},
      {"serverTime", ServerTimestamp{}},
  };
}

TEST(Codec, RoundTripsEveryKindExactly) {
  const Value original = everyKind();
  const Value decoded = decode(encode(original));
  EXPECT_EQ(decoded, original);
  // Key order is part of equality; check it survives as written.
  EXPECT_EQ(decoded.asMap().find("map")->asMap().begin()->first, "z");
  EXPECT_TRUE(std::signbit(decoded.asMap().find("negativeZero")->asDouble()));
  EXPECT_EQ(encodedSize(original.asMap()), encode(original).size());
}

TEST(Codec, EncodesLittleEndianWithTypeBytes) {
  EXPECT_EQ(encode(Value(std::int64_t{0x0102})), (Bytes{3, 2, 1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(encode(Value("hi")), (Bytes{5, 2, 0, 0, 0, 'h', 'i'}));
  EXPECT_EQ(encode(Value(Timestamp{1, 2})), (Bytes{0x80, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0}));
  EXPECT_EQ(encode(Value(ServerTimestamp{})), (Bytes{0x81}));
}

Bytes nested(std::size_t depth) {
  Bytes message;
  for (std::size_t i = 0; i < depth; ++i) {
    message.insert(message.end(), {7, 1, 0, 0, 0});
  }
  message.push_back(0);
  return message;
}

TEST(Codec, RejectsMalformedMessages) {
  struct Case {
    const char* what;
    Bytes message;
  };
  const Case cases[] = {
      {"empty", {}},
      {"unknown type byte", {9}},
      {"unknown extension", {0x82}},
      {"truncated integer", {3, 1, 2}},
      {"truncated size", {5, 1, 0}},
      {"text longer than the message", {5, 10, 0, 0, 0, 'a'}},
      {"huge list count", {7, 0xff, 0xff, 0xff, 0xff, 0}},
      {"list missing an item", {7, 2, 0, 0, 0, 0}},
      {"trailing bytes", {0, 0}},
      {"overlong UTF-8", {5, 2, 0, 0, 0, 0xc0, 0xaf}},
      {"UTF-16 surrogate", {5, 3, 0, 0, 0, 0xed, 0xa0, 0x80}},
      {"cut UTF-8 sequence", {5, 1, 0, 0, 0, 0xe2}},
      {"overlong UTF-8 after a run of ASCII",
       {5, 11, 0, 0, 0, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 0xc0, 0xaf}},
      {"repeated map key", {8, 2, 0, 0, 0, 1, 0, 0, 0, 'k', 0, 1, 0, 0, 0, 'k', 0}},
      {"map key cut short", {8, 1, 0, 0, 0, 5, 0, 0, 0, 'k'}},
      {"truncated timestamp", {0x80, 1, 0, 0, 0, 0, 0, 0, 0, 2}},
      {"nesting too deep", nested(kMaxNestingDepth + 1)},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(decode(c.message), CodecError) << c.what;
  }
  EXPECT_NO_THROW(decode(nested(kMaxNestingDepth)));
}

// Small maps and large ones check their keys in different ways; both find a key repeated at the
// end, and neither mistakes distinct keys that share a prefix for one.
TEST(Codec, FindsARepeatedKeyInMapsOfEverySize) {
  for (const std::size_t keys : {2u, 16u, 17u, 40u}) {
    Map distinct;
    Map repeated;  // the same, but its last key is the first one again
    for (std::size_t i = 0; i < keys; ++i) {
      const Value value(static_cast<std::int64_t>(i));
      distinct.append("key" + std::string(i, 'x'), value);
      repeated.append(i + 1 < keys ? "key" + std::string(i, 'x') : "key", value);
    }
    EXPECT_EQ(decode(encode(distinct)), Value(distinct)) << keys;
    EXPECT_THROW(decode(encode(repeated)), CodecError) << keys;
  }
}

// A message written piece by piece is the message of the value it spells; counts that do not
// match what was written are refused.
TEST(Codec, AnEncoderWritesTheSameMessageAsItsValue) {
  const Map document{{"title", "Groceries"}, {"tags", List{"home"}}};
  Encoder encoder;
  encoder.beginMap(2);
  encoder.key("docs");
  encoder.beginList(2);
  encoder.value(document);
  encoder.value(Value(7));
  encoder.end();
  encoder.key("empty");
  encoder.beginList(0);
  encoder.end();
  encoder.end();
  EXPECT_EQ(encoder.take(), encode(Value(Map{{"docs", List{document, 7}}, {"empty", List{}}})));

  Encoder tooFew;
  tooFew.beginList(2);
  tooFew.value(Value(1));
  EXPECT_THROW(tooFew.end(), std::logic_error);
  EXPECT_THROW(tooFew.take(), std::logic_error);
  Encoder tooMany;
  tooMany.beginList(1);
  tooMany.value(Value(1));
  EXPECT_THROW(tooMany.value(Value(2)), std::logic_error);
  Encoder deep;
  for (std::size_t i = 0; i <= kMaxNestingDepth; ++i) {
    deep.beginList(1);
  }
  EXPECT_THROW(deep.value(Value()), CodecError);
  Encoder notText;
  notText.beginMap(1);
  EXPECT_THROW(notText.key("\xff"), CodecError);
}

TEST(Codec, RefusesToEncodeWhatCannotBeDecoded) {
  EXPECT_THROW(encode(Value(std::string("\xff"))), CodecError);
  EXPECT_THROW(encode(Value(Map{{"\xc3", 1}})), CodecError);
  EXPECT_THROW(encodedSize(Map{{"twelve bytes\xc3", 1}}), CodecError);
  Value deep = nullptr;
  for (std::size_t i = 0; i <= kMaxNestingDepth; ++i) {
    deep = List{deep};
  }
  EXPECT_THROW(encode(deep), CodecError);
}

// A list of `count` nulls: one byte each in the message, a whole value each once decoded.
Bytes nulls(std::size_t count) {
  Bytes message{7};
  for (int i = 0; i < 4; ++i) {
    message.push_back(static_cast<std::uint8_t>(count >> (8 * i)));
  }
  message.resize(message.size() + count, 0);
  return message;
}

// Messages are limited in bytes and in values, both ways, with an error that says which limit;
// a count that breaks the limit is refused before its items are decoded.
TEST(Codec, LimitsTheSizeAndValuesOfAMessage) {
  auto decodeError = [](const std::uint8_t* data, std::size_t size) -> std::string {
    try {
      decode(data, size);
    } catch (const CodecError& error) {
      return error.what();
    }
    return "";
  };
  const std::string tooMany = "more than " + std::to_string(kMaxMessageValues) + " values";
  // The list and its items: one value too many.
  const Bytes list = nulls(kMaxMessageValues);
  EXPECT_THAT(decodeError(list.data(), list.size()), testing::HasSubstr(tooMany));
  // {"a": [nulls], "b": null}: the items of inner lists count as well.
  Bytes map{8, 2, 0, 0, 0, 1, 0, 0, 0, 'a'};
  const Bytes inner = nulls(kMaxMessageValues - 2);
  map.insert(map.end(), inner.begin(), inner.end());
  map.insert(map.end(), {1, 0, 0, 0, 'b', 0});
  EXPECT_THAT(decodeError(map.data(), map.size()), testing::HasSubstr(tooMany));
  // Refused before a byte is read: the few bytes given stand for the whole message.
  EXPECT_THAT(decodeError(list.data(), kMaxMessageSize + 1),
              testing::HasSubstr("larger than 64 MiB"));

  // Bytes that the message's header and size push one byte past the limit.
  EXPECT_THROW(encode(Value(Bytes(kMaxMessageSize - 4))), CodecError);
}

TEST(Codec, EnvelopesRoundTripAndRejectOtherShapes) {
  const MethodCall call = decodeMethodCall(encodeMethodCall({"set", Map{{"path", "a/b"}}}));
  EXPECT_EQ(call.method, "set");
  EXPECT_EQ(call.arguments, Value(Map{{"path", "a/b"}}));

  EXPECT_EQ(std::get<Value>(decodeEnvelope(encodeSuccess(42))), Value(42));
  EXPECT_EQ(std::get<Value>(decodeEnvelope(encodeSuccess(everyKind()))), everyKind());
  const auto error = std::get<PlatformError>(decodeEnvelope(encodeError({"not-found", "gone", 7})));
  EXPECT_EQ(error.code(), "not-found");
  EXPECT_EQ(error.message(), "gone");
  EXPECT_EQ(error.details(), Value(7));
  EXPECT_TRUE(std::holds_alternative<EndOfStream>(decodeEnvelope(encodeEnd())));

  EXPECT_THROW(decodeMethodCall(encode(List{1, 2})), CodecError);
  EXPECT_THROW(decodeMethodCall(encode("set")), CodecError);
  EXPECT_THROW(decodeEnvelope(encode(List{1, 2})), CodecError);
  EXPECT_THROW(decodeEnvelope(encode(List{1, "m", nullptr})), CodecError);
  EXPECT_THROW(decodeEnvelope(encode(Map{})), CodecError);
}

// Random mutations of valid messages either decode to something that encodes back to the same
// bytes, or fail with CodecError; never a crash or a read past the end (the sanitizer build
// checks the latter: each mutant lives in a buffer of exactly its own size).
TEST(Codec, SurvivesRandomMutations) {
  const Bytes seeds[] = {
      encode(everyKind()),
      encodeMethodCall({"commit", List{Map{{"kind", "set"}, {"data", everyKind()}}}}),
      encodeError({"permission-denied", "no", List{1, 2.5}}),
  };
  std::mt19937 random(20240611);
  for (const Bytes& seed : seeds) {
    for (int round = 0; round < 4000; ++round) {
      Bytes mutant = seed;
      const int edits = 1 + static_cast<int>(random() % 4);
      for (int e = 0; e < edits && !mutant.empty(); ++e) {
        const std::size_t at = random() % mutant.size();
        switch (random() % 4) {
          case 0:
            mutant[at] = static_cast<std::uint8_t>(random());
            break;
          case 1:
            mutant[at] ^= static_cast<std::uint8_t>(1u << (random() % 8));
            break;
          case 2:
            mutant.erase(mutant.begin() + static_cast<std::ptrdiff_t>(at), mutant.end());
            break;
          default:
            mutant.insert(mutant.begin() + static_cast<std::ptrdiff_t>(at),
                          static_cast<std::uint8_t>(random()));
            break;
        }
      }
      auto exact = std::make_unique<std::uint8_t[]>(mutant.size());
      std::copy(mutant.begin(), mutant.end(), exact.get());
      try {
        const Value value = decode(exact.get(), mutant.size());
        EXPECT_EQ(encode(value), mutant);
      } catch (const CodecError&) {
      }
    }
  }
}

}  // namespace
}  // namespace jw::channels
