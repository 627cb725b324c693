/*
 * Checks values bound for the database before they leave the client. Both public checks walk the
 * value tree with the recursive validate, which carries whether any list lies above the current
 * value. Filter values first pass a separate search for server-timestamp placeholders at any
 * depth. Each failure throws CloudException("invalid-argument") with the offending number or
 * reason.
 */
#include "platform/cloud/client/document_rules.h"

#include "platform/cloud/client/cloud_exception.h"

namespace jw::cloud {

namespace {

using channels::Value;

[[noreturn]] void invalid(const std::string& why) {
  throw CloudException("invalid-argument", why);
}

// insideList stays true below a list even through maps, so [{at: serverTimestamp()}] is rejected
// while {at: serverTimestamp()} passes. Other kinds need no check.
void validate(const Value& value, bool insideList) {
  switch (value.kind()) {
    case Value::Kind::timestamp: {
      const auto t = value.asTimestamp();
      // Both bounds are inclusive: exactly kMaxTimestampSeconds passes, and one second more fails.
      if (t.seconds < kMinTimestampSeconds || t.seconds > kMaxTimestampSeconds) {
        invalid("Timestamp seconds out of range: " + std::to_string(t.seconds));
      }
      if (t.nanoseconds < 0 || t.nanoseconds > 999999999) {
        invalid("Timestamp nanoseconds out of range: " + std::to_string(t.nanoseconds));
      }
      break;
    }
    case Value::Kind::serverTimestamp:
      if (insideList) {
        invalid("serverTimestamp() is not supported inside a list");
      }
      break;
    case Value::Kind::list:
      for (const Value& item : value.asList()) {
        validate(item, true);
      }
      break;
    case Value::Kind::map:
      for (const auto& [key, item] : value.asMap()) {
        validate(item, insideList);
      }
      break;
    default:
      break;
  }
}

// Searches every depth, in lists and maps alike, and stops at the first placeholder found.
bool holdsPlaceholder(const Value& value) {
  if (value.isServerTimestamp()) {
    return true;
  }
  if (value.isList()) {
    for (const Value& item : value.asList()) {
      if (holdsPlaceholder(item))
        return true;
    }
  }
  if (value.isMap()) {
    for (const auto& [key, item] : value.asMap()) {
      if (holdsPlaceholder(item))
        return true;
    }
  }
  return false;
}

}  // namespace

// Only the values are checked; map keys are not looked at here.
void validateDocumentData(const channels::Map& data) {
  for (const auto& [key, value] : data) {
    validate(value, false);
  }
}

void validateFilterValue(const channels::Value& value) {
  // The placeholder search runs first, so a placeholder inside a list reports this message rather
  // than the list one.
  if (holdsPlaceholder(value)) {
    invalid("serverTimestamp() cannot be compared with");
  }
  validate(value, false);
}

}  // namespace jw::cloud
