/*
 * Tests the document codec, the write validation rules and applyWrite. The codec must round-trip
 * every value kind while keeping key order, and must reject truncated, padded or ill-typed bytes
 * with data-loss. validateWrite is driven through a table of accepted and rejected writes,
 * compared by error code. applyWrite tests cover set, update and remove semantics, server-time
 * filling, and large merges checked against field-by-field sets.
 */
#include "platform/cloud/backend/document_rules.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/cloud/backend/cloud_error.h"
#include "platform/cloud/backend/document_codec.h"
#include "platform/engine/channels/codec.h"

namespace jw::cloud::backend {
namespace {

using channels::Bytes;
using channels::List;
using channels::Map;
using channels::ServerTimestamp;
using channels::Timestamp;
using channels::Value;

// One field of every kind, with keys deliberately unsorted (z before a) so that order preservation
// is visible. The round trip compares equal only if Map equality treats this NaN as equal to
// itself.
Map everyKind() {
  return Map{{"null", nullptr},
             {"bool", true},
             {"int", std::int64_t{-1234567890123}},
             {"double", -0.25},
             {"nan", std::numeric_limits<double>::quiet_NaN()},
             {"text", "h\xc3\xa9llo"},
             {"bytes", Bytes{0, 255, 7}},
             {"list", List{Value(1), Value("x"), Value(Map{{"k", false}})}},
             {"map", Map{{"z", 1}, {"a", Map{{"deep", Timestamp{-5, 999999999}}}}}},
             {"time", Timestamp{1700000000, 123000}},
             {"pending", ServerTimestamp{}}};
}

TEST(DocumentCodecTest, RoundTripsEveryKindKeepingKeyOrder) {
  const Map original = everyKind();
  EXPECT_EQ(decodeDocument(encodeDocument(original)), original);
  EXPECT_EQ(decodeDocument(encodeDocument(Map{})), Map{});
}

TEST(DocumentCodecTest, MalformedBytesFailWithDataLoss) {
  const auto good = encodeDocument(everyKind());
  std::vector<std::vector<std::uint8_t>> bad;
  // Cuts at zero bytes, one byte, half and one short of the end; each must fail rather than decode
  // a prefix.
  for (std::size_t cut : {std::size_t{0}, std::size_t{1}, good.size() / 2, good.size() - 1}) {
    bad.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
  }
  auto trailing = good;
  trailing.push_back(0);
  bad.push_back(trailing);
  bad.push_back({0x7f});                                     // unknown type byte
  bad.push_back({8, 0xff, 0xff, 0xff, 0x7f});                // a map claiming 2^31 entries
  // Valid under the general value codec, but a document must be a map at the top level.
  bad.push_back(channels::encode(channels::Value(List{})));  // valid, but not a map
  // A case that decodes is reported by its index. A throw other than CloudError escapes and fails
  // the test.
  for (std::size_t i = 0; i < bad.size(); ++i) {
    try {
      decodeDocument(bad[i]);
      ADD_FAILURE() << "case " << i << " decoded";
    } catch (const CloudError& error) {
      EXPECT_EQ(error.code(), "data-loss") << i;
    }
  }
}

// Reduces validateWrite to "ok" or its error code so the table below can compare one string.
std::string validationCode(const Write& write) {
  try {
    validateWrite(write);
    return "ok";
  } catch (const CloudError& error) {
    return error.code();
  }
}

TEST(DocumentRulesTest, RejectsUnsupportedDocuments) {
  const std::string path = "users/u/notes/n";
  Value nested = Value(1);
  // Forty levels of nested maps under "m", deeper than validateWrite accepts; the exact limit is
  // not pinned here.
  for (int i = 0; i < 40; ++i) {
    nested = Value(Map{{"k", nested}});
  }
  struct Case {
    const char* name;
    Write write;
    const char* code;
  };
  // A text of kMaxDocumentBytes fails once the encoding of the map around it is added, while 64
  // bytes less passes. The encoding overhead of this one-field map is therefore under 64 bytes.
  // The three-segment path names a collection and is rejected even for remove.
  const std::vector<Case> cases = {
      {"every kind", Write{Write::Kind::set, path, everyKind()}, "ok"},
      {"list in list", Write{Write::Kind::set, path, Map{{"l", List{Value(List{})}}}},
       "invalid-argument"},
      {"placeholder in list",
       Write{Write::Kind::update, path, Map{{"l", List{Value(ServerTimestamp{})}}}},
       "invalid-argument"},
      {"empty key", Write{Write::Kind::set, path, Map{{"", 1}}}, "invalid-argument"},
      {"empty nested key", Write{Write::Kind::set, path, Map{{"m", Map{{"", 1}}}}},
       "invalid-argument"},
      {"too deep", Write{Write::Kind::set, path, Map{{"m", nested}}}, "invalid-argument"},
      {"over 1 MiB", Write{Write::Kind::set, path, Map{{"t", std::string(kMaxDocumentBytes, 'x')}}},
       "invalid-argument"},
      {"just under 1 MiB",
       Write{Write::Kind::set, path, Map{{"t", std::string(kMaxDocumentBytes - 64, 'x')}}}, "ok"},
      {"collection path", Write{Write::Kind::remove, "users/u/notes", {}}, "invalid-argument"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(validationCode(c.write), c.code) << c.name;
  }
}

TEST(DocumentRulesTest, AppliesWritesAndFillsInServerTime) {
  const Map before{{"a", 1}, {"b", 2}};
  const Timestamp now{100, 5};
  const auto set = applyWrite(before, Write{Write::Kind::set, "c/d", Map{{"b", 3}}}, now);
  // set replaces the whole document, so a is gone.
  EXPECT_EQ(set, (Map{{"b", 3}}));
  const auto update =
      applyWrite(before,
                 Write{Write::Kind::update, "c/d",
                       Map{{"b", ServerTimestamp{}}, {"m", Map{{"t", ServerTimestamp{}}}}}},
                 now);
  // update keeps a, overwrites b and adds m. Placeholders are filled with the given time at any
  // depth.
  EXPECT_EQ(update, (Map{{"a", 1}, {"b", now}, {"m", Map{{"t", now}}}}));
  const auto kept = applyWrite(
      before, Write{Write::Kind::update, "c/d", Map{{"b", ServerTimestamp{}}}}, std::nullopt);
  // With no time given, placeholders are stored unchanged.
  EXPECT_EQ(kept, (Map{{"a", 1}, {"b", ServerTimestamp{}}}));
  // remove leaves no document, shown as nullopt.
  EXPECT_EQ(applyWrite(before, Write{Write::Kind::remove, "c/d", {}}, now), std::nullopt);
  try {
    // update on a missing document throws not-found.
    applyWrite(std::nullopt, Write{Write::Kind::update, "c/d", Map{{"a", 1}}}, now);
    ADD_FAILURE() << "updated a missing document";
  } catch (const CloudError& error) {
    EXPECT_EQ(error.code(), "not-found");
  }
}

// Large documents are merged through an index of their keys; the result must be what setting the
// fields one by one gives, also when the document grows while the index is in use.
TEST(DocumentRulesTest, LargeUpdatesMergeLikeFieldByFieldSets) {
  const auto key = [](std::string_view prefix, int i) {
    std::string text(prefix);
    text += std::to_string(i);
    return text;
  };
  Map before;
  Map fields;
  // Each third key (i = 0, 3, 6, …) becomes a placeholder for an existing field. Each even i adds
  // a new long key, which ends up appended. Multiples of 6 fall under both rules.
  for (int i = 0; i < 3000; ++i) {
    before.append(key("k", i), i);
    if (i % 3 == 0) {
      fields.append(key("k", i), Value(ServerTimestamp{}));  // present: keeps its place
    }
    if (i % 2 == 0) {
      fields.append(key("new-and-longer-than-a-short-string-", i), -i);
    }
  }
  const Timestamp now{7, 0};
  // The expected result is built with Map::set one field at a time, filling each placeholder with
  // now; this is the reference the bulk merge must match.
  Map expected = before;
  for (const auto& [key, value] : fields) {
    expected.set(key, value.isServerTimestamp() ? Value(now) : value);
  }
  EXPECT_EQ(applyWrite(before, Write{Write::Kind::update, "c/d", fields}, now), expected);
  // Setting a document to its own contents gives the same map back.
  EXPECT_EQ(applyWrite(before, Write{Write::Kind::set, "c/d", before}, now), before);
}

}  // namespace
}  // namespace jw::cloud::backend
