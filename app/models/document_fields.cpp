/*
 * Reads typed fields from a document's map and treats an absent key and a null value alike as no
 * value. Each typed reader goes through present, which throws DocumentFieldError with the field's
 * dotted path when the value has another kind; a timestamp outside DateTime's range is reported
 * the same way. The reader holds a pointer to the map, so the map must outlive it.
 */
#include "models/document_fields.h"

#include <utility>

namespace jotwell {

using jw::channels::Value;

DocumentFieldError::DocumentFieldError(std::string field, const std::string& problem)
    : std::runtime_error("Field \"" + field + "\": " + problem), field_(std::move(field)) {}

DocumentFields::DocumentFields(const jw::channels::Map& map, std::string prefix)
    : map_(&map), prefix_(std::move(prefix)) {}

std::string DocumentFields::path(std::string_view key) const {
  // Nested readers pass their own path as the prefix: key "title" under prefix "notes.0" reads as
  // "notes.0.title", and an empty prefix gives the key alone.
  return prefix_.empty() ? std::string(key) : prefix_ + "." + std::string(key);
}

const Value* DocumentFields::value(std::string_view key) const {
  const Value* found = map_->find(key);
  // A null value counts as missing, so callers never receive a null Value.
  return found == nullptr || found->isNull() ? nullptr : found;
}

const Value* DocumentFields::present(std::string_view key, Value::Kind kind) const {
  const Value* found = value(key);
  // A present value of the wrong kind is an error rather than missing: a number where text is
  // expected throws with the expected and found kinds.
  if (found != nullptr && found->kind() != kind) {
    throw DocumentFieldError(path(key), "expected " + std::string(jw::channels::kindName(kind)) +
                                            ", found " +
                                            std::string(jw::channels::kindName(found->kind())));
  }
  return found;
}

std::optional<std::string> DocumentFields::text(std::string_view key) const {
  const Value* found = present(key, Value::Kind::text);
  return found ? std::optional<std::string>(found->asString()) : std::nullopt;
}

std::optional<bool> DocumentFields::flag(std::string_view key) const {
  const Value* found = present(key, Value::Kind::boolean);
  return found ? std::optional<bool>(found->asBool()) : std::nullopt;
}

std::optional<DateTime> DocumentFields::dateTime(std::string_view key) const {
  const Value* found = present(key, Value::Kind::timestamp);
  if (found == nullptr) {
    return std::nullopt;
  }
  try {
    return DateTime::fromTimestamp(found->asTimestamp());
  } catch (const std::out_of_range& e) {
    throw DocumentFieldError(path(key), e.what());
  }
}

const jw::channels::List* DocumentFields::list(std::string_view key) const {
  const Value* found = present(key, Value::Kind::list);
  // The pointer refers into the map and is valid only as long as the map is.
  return found ? &found->asList() : nullptr;
}

}  // namespace jotwell
