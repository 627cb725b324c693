/*
 * Reads notes and their checklist items from stored field maps and writes them back, and gives the
 * stage and type enums their stored names. Reading goes through DocumentFields, which names the
 * failing field; list elements are checked here and named by their index, such as items[2] or
 * tags[0]. Writing emits nulls for absent optional values, so each written document holds the same
 * twelve keys.
 */
#include "models/note.h"

#include <utility>

#include "models/clock.h"
#include "models/document_fields.h"

namespace jotwell {

using jw::channels::List;
using jw::channels::Map;
using jw::channels::Value;

namespace {
// Indexed by PipelineStage's value, so both arrays must keep the enum's order.
constexpr std::array<std::string_view, 5> kStageIds = {"ideas", "planning", "in_progress",
                                                       "final_stages", "complete"};
constexpr std::array<std::string_view, 5> kStageLabels = {"Ideas", "Planning", "In Progress",
                                                          "Final Stages", "Complete"};

Value optionalText(const std::optional<std::string>& text) {
  return text ? Value(*text) : Value(nullptr);
}

Value optionalTimestamp(const std::optional<DateTime>& time) {
  return time ? Value(time->toTimestamp()) : Value(nullptr);
}

// A missing or null list gives no items; a non-map element fails before any later element is read.
std::vector<ChecklistItem> readItems(const List* list) {
  std::vector<ChecklistItem> items;
  if (list == nullptr) {
    return items;
  }
  items.reserve(list->size());
  for (std::size_t i = 0; i < list->size(); ++i) {
    const Value& element = (*list)[i];
    // Passed on to fromMap so that a failing field inside the entry is named as, e.g.,
    // items[2].id.
    const std::string path = "items[" + std::to_string(i) + "]";
    if (!element.isMap()) {
      throw DocumentFieldError(
          path, "expected map, found " + std::string(jw::channels::kindName(element.kind())));
    }
    items.push_back(ChecklistItem::fromMap(element.asMap(), path));
  }
  return items;
}

std::vector<std::string> readTags(const List* list) {
  std::vector<std::string> tags;
  if (list == nullptr) {
    return tags;
  }
  tags.reserve(list->size());
  for (std::size_t i = 0; i < list->size(); ++i) {
    const Value& element = (*list)[i];
    if (!element.isString()) {
      throw DocumentFieldError(
          "tags[" + std::to_string(i) + "]",
          "expected text, found " + std::string(jw::channels::kindName(element.kind())));
    }
    tags.push_back(element.asString());
  }
  return tags;
}
}  // namespace

// Any value other than checklist gives "note".
std::string_view NoteType::name() const {
  return value_ == checklist ? "checklist" : "note";
}

// A linear search over the five stages; an absent id and an unknown one both give none.
std::optional<PipelineStage> PipelineStage::fromId(std::optional<std::string_view> id) {
  if (!id) {
    return std::nullopt;
  }
  for (PipelineStage stage : values()) {
    if (stage.id() == *id) {
      return stage;
    }
  }
  return std::nullopt;
}

std::string_view PipelineStage::id() const {
  return kStageIds[value_];
}

std::string_view PipelineStage::label() const {
  return kStageLabels[value_];
}

ChecklistItem ChecklistItem::fromMap(const Map& map, std::string path) {
  const DocumentFields fields(map, std::move(path));
  auto id = fields.text("id");
  // A present empty string passes; only an absent or null id fails.
  if (!id) {
    throw DocumentFieldError(fields.path("id"), "missing");
  }
  return ChecklistItem{std::move(*id), fields.text("text").value_or(""),
                       fields.flag("done").value_or(false)};
}

Map ChecklistItem::toMap() const {
  return Map{{"id", id}, {"text", text}, {"done", done}};
}

// The id is always kept; moving out of changes.text works because changes is taken by value.
ChecklistItem ChecklistItem::copyWith(ChecklistItemChanges changes) const {
  return ChecklistItem{id, changes.text ? std::move(*changes.text) : text,
                       changes.done.value_or(done)};
}

// Every copy of the note shares this one block of fields.
Note::Note(Fields fields) : fields_(std::make_shared<const Fields>(std::move(fields))) {}

Note Note::fromFirestore(std::string id, const Map& data) {
  const DocumentFields fields(data);
  Fields note;
  // The reading order decides which field a failure names.
  note.pipelineAddedAt = fields.dateTime("pipelineAddedAt");
  note.id = std::move(id);
  note.title = fields.text("title").value_or("");
  note.body = fields.text("body").value_or("");
  // Read as any kind, so a wrong kind never fails: only the exact text checklist makes a checklist
  // note.
  const Value* type = fields.value("type");
  note.type = type != nullptr && type->isString() && type->asString() == "checklist"
                  ? NoteType::checklist
                  : NoteType::note;
  note.items = readItems(fields.list("items"));
  note.tags = readTags(fields.list("tags"));
  note.folderId = fields.text("folderId");
  note.reminderAt = fields.dateTime("reminderAt");
  note.pinned = fields.flag("pinned").value_or(false);
  // The stage is read only for a note on the board, so off the board a stored stage is dropped
  // unchecked; on the board a missing or unknown id puts the note in ideas.
  if (note.pipelineAddedAt) {
    note.pipelineStage =
        PipelineStage::fromId(fields.text("pipelineStage")).value_or(PipelineStage::ideas);
  }
  // now() is called separately for each missing time.
  note.createdAt = fields.dateTime("createdAt").value_or(now());
  note.updatedAt = fields.dateTime("updatedAt").value_or(now());
  return Note(std::move(note));
}

Map Note::toFirestore() const {
  const Fields& note = *fields_;
  List items;
  items.reserve(note.items.size());
  for (const ChecklistItem& item : note.items) {
    items.emplace_back(item.toMap());
  }
  List tags(note.tags.begin(), note.tags.end());
  return Map{
      {"title", note.title},
      {"body", note.body},
      {"type", note.type.name()},
      {"items", std::move(items)},
      {"tags", std::move(tags)},
      {"folderId", optionalText(note.folderId)},
      {"reminderAt", optionalTimestamp(note.reminderAt)},
      {"pinned", note.pinned},
      {"pipelineAddedAt", optionalTimestamp(note.pipelineAddedAt)},
      {"pipelineStage", note.pipelineStage ? Value(note.pipelineStage->id()) : Value(nullptr)},
      {"createdAt", note.createdAt.toTimestamp()},
      {"updatedAt", note.updatedAt.toTimestamp()},
  };
}

}  // namespace jotwell
