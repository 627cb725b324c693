/*
 * Checks writes before they are applied and works out a document's state after one write.
 * validateWrite checks the path, then walks the data for empty keys, nesting depth and forbidden
 * list contents, then bounds the encoded size. applyWrite builds the new map from nothing (set) or
 * from the old one (update), then swaps server-timestamp placeholders for the commit time.
 */
#include "platform/cloud/backend/document_rules.h"

#include <string>

#include "platform/cloud/backend/cloud_error.h"
#include "platform/cloud/backend/document_codec.h"
#include "platform/cloud/backend/field_merge.h"
#include "platform/cloud/backend/paths.h"
#include "platform/engine/channels/codec.h"

namespace jw::cloud::backend {
namespace {

using channels::Map;
using channels::Value;

[[noreturn]] void invalid(const Write& write, const std::string& why) {
  throw CloudError("invalid-argument", "Invalid data for \"" + write.path + "\": " + why);
}

// Far deeper than any real document; keeps every later recursive walk shallow.
constexpr int kMaxNesting = 32;

void checkValue(const Write& write, const Value& value, bool insideList, int depth);

void checkMap(const Write& write, const Map& map, int depth) {
  for (const auto& [key, field] : map) {
    if (key.empty()) {
      invalid(write, "a field key is empty");
    }
    checkValue(write, field, false, depth + 1);
  }
}

// Each map level and each list adds one to depth: a top-level field is at 1, a field of a map
// inside it at 2, and an element of a list there at 3. Beyond kMaxNesting the write is rejected.
void checkValue(const Write& write, const Value& value, bool insideList, int depth) {
  if (depth > kMaxNesting) {
    invalid(write, "values are nested too deeply");
  }
  if (value.isList()) {
    // Only a direct element is tested: checkMap resets insideList, so a list may hold a map that
    // holds a list.
    if (insideList) {
      invalid(write, "a list cannot hold a list");
    }
    for (const auto& element : value.asList()) {
      checkValue(write, element, true, depth + 1);
    }
  } else if (value.isMap()) {
    checkMap(write, value.asMap(), depth);
  } else if (value.isServerTimestamp() && insideList) {
    invalid(write, "a list cannot hold the server-timestamp placeholder");
  }
}

// Descends into nested maps only; values inside lists are left as they are.
void resolveInPlace(Map& map, channels::Timestamp serverTime) {
  for (auto& [key, value] : map) {
    if (value.isServerTimestamp()) {
      value = Value(serverTime);
    } else if (value.isMap()) {
      resolveInPlace(value.asMap(), serverTime);
    }
  }
}

}  // namespace

void validateWrite(const Write& write) {
  validateDocumentPath(write.path);
  if (write.kind == Write::Kind::remove) {
    return;
  }
  // The structure is checked first, so the size walk below never meets nesting deeper than
  // kMaxNesting.
  checkMap(write, write.data, 0);
  std::size_t size = 0;
  try {
    size = encodedDocumentSize(write.data);
  } catch (const channels::CodecError& error) {
    invalid(write, error.what());  // text that is not UTF-8
  }
  if (size > kMaxDocumentBytes) {
    invalid(write, "the document is larger than 1 MiB");
  }
}

std::optional<Map> applyWrite(const std::optional<Map>& before, const Write& write,
                              std::optional<channels::Timestamp> serverTime) {
  Map after;
  switch (write.kind) {
    case Write::Kind::remove:
      return std::nullopt;
    case Write::Kind::set:
      // A set starts from an empty map, so fields of the old document that are missing from the
      // write are gone afterwards.
      break;
    case Write::Kind::update:
      if (!before) {
        throw CloudError("not-found", "No document to update: \"" + write.path + "\"");
      }
      after = *before;
      break;
  }
  setFields(after, write.data);
  // Without a server time the placeholders stay in the result.
  if (serverTime) {
    resolveInPlace(after, *serverTime);  // what was there before holds no placeholder
  }
  return after;
}

}  // namespace jw::cloud::backend
