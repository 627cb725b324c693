#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "models/date_time.h"
#include "platform/engine/channels/value.h"

namespace jotwell {

// A field of a stored document that cannot be read: a value of another kind than the field
// asks for, a required field that is missing, or a timestamp out of range.
class DocumentFieldError : public std::runtime_error {
 public:
  DocumentFieldError(std::string field, const std::string& problem);
  // The field's path within the document, e.g. "title" or "items[2].id".
  const std::string& field() const noexcept { return field_; }

 private:
  std::string field_;
};

// Typed reading of one document map. An absent key and a null both count as missing (none);
// a present value of another kind fails with a DocumentFieldError naming the field.
class DocumentFields {
 public:
  // `prefix` names the map inside its document for failures, e.g. "items[2]".
  explicit DocumentFields(const jw::channels::Map& map, std::string prefix = {});

  std::optional<std::string> text(std::string_view key) const;
  std::optional<bool> flag(std::string_view key) const;
  std::optional<DateTime> dateTime(std::string_view key) const;
  const jw::channels::List* list(std::string_view key) const;
  // Any kind; nullptr when missing.
  const jw::channels::Value* value(std::string_view key) const;

  // The path of `key` as failures name it.
  std::string path(std::string_view key) const;

 private:
  const jw::channels::Value* present(std::string_view key, jw::channels::Value::Kind kind) const;

  const jw::channels::Map* map_;
  std::string prefix_;
};

}  // namespace jotwell
