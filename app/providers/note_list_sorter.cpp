#include "providers/note_list_sorter.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include "providers/note_order.h"

namespace jotwell {
namespace {

constexpr std::size_t kGone = std::numeric_limits<std::size_t>::max();

// How far ahead the walk looks for a note that is not where it was before taking it for one
// that went or came. A saved note moves to the front of the list and leaves one gap, so the
// two lists meet again at the next step; a note found nowhere near is merely sorted again.
constexpr std::size_t kLookAhead = 16;

// The place after `from`, within kLookAhead, at which `list` holds `fields`.
std::optional<std::size_t> aheadIn(const std::vector<const Note::Fields*>& list, std::size_t from,
                                   const Note::Fields* fields) {
  const std::size_t end = std::min(list.size(), from + 1 + kLookAhead);
  for (std::size_t at = from + 1; at < end; ++at) {
    if (list[at] == fields) {
      return at;
    }
  }
  return std::nullopt;
}

std::string bigEndianBytes(const std::u16string& key) {
  std::string bytes;
  bytes.reserve(2 * key.size());
  for (const char16_t unit : key) {
    bytes.push_back(static_cast<char>(unit >> 8));
    bytes.push_back(static_cast<char>(unit & 0xFF));
  }
  return bytes;
}

// The time as a number that orders the latest first.
std::uint64_t latestFirst(DateTime time) {
  return static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) -
         static_cast<std::uint64_t>(time.microsecondsSinceEpoch());
}

}  // namespace

bool NoteListSorter::Entry::operator<(const Entry& other) const {
  if (pinned != other.pinned) {
    return pinned;
  }
  for (std::size_t word = 0; word < head.size(); ++word) {
    if (head[word] != other.head[word]) {
      return head[word] < other.head[word];
    }
  }
  if (bytes != nullptr) {
    if (const int bytesOrder = bytes->compare(*other.bytes); bytesOrder != 0) {
      return bytesOrder < 0;
    }
  }
  return index < other.index;
}

NoteListSorter::Entry NoteListSorter::entryOf(const Note& note, std::size_t index) const {
  Entry entry{note.pinned(), {}, {}, index};
  switch (order_) {
    case SortOrder::updatedDesc:
      entry.head[0] = latestFirst(note.updatedAt());
      break;
    case SortOrder::createdDesc:
      entry.head[0] = latestFirst(note.createdAt());
      break;
    case SortOrder::titleAsc: {
      // Padding with zeros keeps the order: heads that differ order as the keys do; equal ones
      // leave it to the whole keys.
      std::string bytes = bigEndianBytes(titleSortKey(note.title()));
      for (std::size_t i = 0; i < 8 * entry.head.size(); ++i) {
        std::uint64_t& word = entry.head[i / 8];
        word = (word << 8) | (i < bytes.size() ? static_cast<std::uint8_t>(bytes[i]) : 0u);
      }
      entry.bytes = std::make_unique<const std::string>(std::move(bytes));
      break;
    }
  }
  return entry;
}

NoteList NoteListSorter::sorted(const NoteList& notes) {
  matchWith(*notes);
  // Every tie is broken by the place in the list; a stable sort is merely the quicker on a list
  // that comes nearly sorted, as the whole list does at first under the newest-first order.
  std::stable_sort(added_.begin(), added_.end());
  merge(notes->size());
  sorted_ = inSortedOrder(*notes);
  return sorted_;
}

void NoteListSorter::matchWith(const std::vector<Note>& notes) {
  // Both lists are walked in step and matched in order, so the kept notes keep their order
  // relative to each other and their sorted order stays right for their new places.
  givenFields_.clear();
  for (const Note& note : notes) {
    givenFields_.push_back(&note.fields());
  }
  added_.clear();
  const auto keep = [&](std::size_t i, std::size_t j) { entries_[slotOf_[i]].index = j; };
  const auto drop = [&](std::size_t i) { entries_[slotOf_[i]].index = kGone; };
  const auto add = [&](std::size_t j) { added_.push_back(entryOf(notes[j], j)); };
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < fields_.size() && j < givenFields_.size()) {
    if (fields_[i] == givenFields_[j]) {
      keep(i++, j++);
    } else if (const auto found = aheadIn(fields_, i, givenFields_[j])) {
      while (i < *found) {
        drop(i++);
      }
    } else if (const auto next = aheadIn(givenFields_, j, fields_[i])) {
      while (j < *next) {
        add(j++);
      }
    } else {
      drop(i++);
      add(j++);
    }
  }
  while (i < fields_.size()) {
    drop(i++);
  }
  while (j < givenFields_.size()) {
    add(j++);
  }
  std::swap(fields_, givenFields_);
}

void NoteListSorter::merge(std::size_t count) {
  merged_.clear();
  merged_.reserve(count);
  slotOf_.resize(count);
  const auto place = [&](Entry& entry) {
    slotOf_[entry.index] = merged_.size();
    merged_.push_back(std::move(entry));
  };
  auto next = added_.begin();
  for (Entry& kept : entries_) {
    if (kept.index == kGone) {
      continue;
    }
    for (; next != added_.end() && *next < kept; ++next) {
      place(*next);
    }
    place(kept);
  }
  for (; next != added_.end(); ++next) {
    place(*next);
  }
  std::swap(entries_, merged_);
}

NoteList NoteListSorter::inSortedOrder(const std::vector<Note>& notes) {
  // Each copy counts a reference in its note's shared fields. Made in the list's order, the order
  // in which the notes were read, they touch memory mostly in sequence; then moved into their
  // sorted places, which counts nothing.
  copies_.assign(notes.begin(), notes.end());
  auto result = std::make_shared<std::vector<Note>>();
  result->reserve(notes.size());
  for (const Entry& entry : entries_) {
    result->push_back(std::move(copies_[entry.index]));
  }
  copies_.clear();
  return result;
}

}  // namespace jotwell
