#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/date_time.h"
#include "platform/engine/channels/value.h"

namespace jotwell {

class NoteType {
 public:
  enum Value : std::uint8_t { note, checklist };

  constexpr NoteType(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // The stored name: "note" or "checklist".
  std::string_view name() const;

 private:
  Value value_;
};

// The columns of the pipeline board, in board order (left to right).
class PipelineStage {
 public:
  enum Value : std::uint8_t { ideas, planning, inProgress, finalStages, complete };

  constexpr PipelineStage(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  static constexpr std::array<PipelineStage, 5> values() {
    return {ideas, planning, inProgress, finalStages, complete};
  }
  // The first stage, in board order, whose stored id equals `id` exactly; none otherwise.
  static std::optional<PipelineStage> fromId(std::optional<std::string_view> id);

  // The stored id, e.g. "in_progress".
  std::string_view id() const;
  // The label shown, e.g. "In Progress".
  std::string_view label() const;

 private:
  Value value_;
};

struct ChecklistItem;

// What ChecklistItem::copyWith replaces; a field left empty keeps the old value.
struct ChecklistItemChanges {
  std::optional<std::string> text{};
  std::optional<bool> done{};
};

// One entry of a checklist, stored as a map inside its note's document.
struct ChecklistItem {
  std::string id;
  std::string text;
  bool done = false;

  // Fails with a DocumentFieldError when "id" is missing or a field has another kind; `path`
  // names the entry in such failures.
  static ChecklistItem fromMap(const jw::channels::Map& map, std::string path = {});
  jw::channels::Map toMap() const;
  ChecklistItem copyWith(ChecklistItemChanges changes = {}) const;

  bool operator==(const ChecklistItem&) const = default;
};

// An immutable note. Copies share one set of fields, so one note read from a snapshot is shared
// by every list and screen that shows it.
class Note {
 public:
  struct Fields {
    std::string id{};  // the document's id, never stored as a field
    std::string title{};
    std::string body{};
    NoteType type = NoteType::note;
    std::vector<ChecklistItem> items{};
    std::vector<std::string> tags{};
    std::optional<std::string> folderId{};
    std::optional<DateTime> reminderAt{};
    bool pinned = false;
    std::optional<DateTime> pipelineAddedAt{};  // set = on the pipeline board
    std::optional<PipelineStage> pipelineStage{};
    DateTime createdAt = DateTime::fromMicrosecondsSinceEpoch(0);
    DateTime updatedAt = DateTime::fromMicrosecondsSinceEpoch(0);

    bool operator==(const Fields&) const = default;
  };

  explicit Note(Fields fields);

  // Reads one document of a query result. Fails with a DocumentFieldError naming the first
  // field, in reading order, that holds a value of another kind than it asks for.
  static Note fromFirestore(std::string id, const jw::channels::Map& data);
  // The twelve fields of the document, in their fixed order, absent values as nulls. Throws
  // std::out_of_range for a date-time a timestamp cannot hold.
  jw::channels::Map toFirestore() const;

  const std::string& id() const { return fields_->id; }
  const std::string& title() const { return fields_->title; }
  const std::string& body() const { return fields_->body; }
  NoteType type() const { return fields_->type; }
  const std::vector<ChecklistItem>& items() const { return fields_->items; }
  const std::vector<std::string>& tags() const { return fields_->tags; }
  const std::optional<std::string>& folderId() const { return fields_->folderId; }
  const std::optional<DateTime>& reminderAt() const { return fields_->reminderAt; }
  bool pinned() const { return fields_->pinned; }
  const std::optional<DateTime>& pipelineAddedAt() const { return fields_->pipelineAddedAt; }
  const std::optional<PipelineStage>& pipelineStage() const { return fields_->pipelineStage; }
  DateTime createdAt() const { return fields_->createdAt; }
  DateTime updatedAt() const { return fields_->updatedAt; }

  const Fields& fields() const { return *fields_; }

  bool operator==(const Note& other) const {
    return fields_ == other.fields_ || *fields_ == *other.fields_;
  }

 private:
  std::shared_ptr<const Fields> fields_;
};

// The lists that streams, providers and screens hand on: shared, never changed.
using NoteList = std::shared_ptr<const std::vector<Note>>;

}  // namespace jotwell
