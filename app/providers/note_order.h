#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "models/note.h"
#include "providers/sort_order.h"

namespace jotwell {

// The title keys of the notes sorted last, kept with those notes: a list sorted again after a
// change lowers only the titles of notes it did not hold before.
class TitleKeyCache {
 public:
  // The key of each of `notes` in their order, as the big-endian bytes of titleSortKey (which
  // compare as its code units do); the cache then holds these notes alone.
  std::vector<const std::string*> keysOf(const std::vector<Note>& notes);

 private:
  // Keyed by the notes' shared fields, which the held notes keep from being reused.
  std::unordered_map<const Note::Fields*, std::pair<Note, std::string>> byFields_;
};

// Sorts the notes list: pinned notes first, then by `order`. Notes that tie keep their order.
// The title order takes its keys from `titleKeys` when given.
void sortNotes(std::vector<Note>& notes, SortOrder order, TitleKeyCache* titleKeys = nullptr);
// Sorts the pipeline notes: pinned first, then the most recently put on the board first.
// Every note must be on the board.
void sortPipelineNotes(std::vector<Note>& notes);

// What titleAsc compares: the title lower-cased by the Unicode mapping, as UTF-16 code units
// (so a character beyond U+FFFF, a surrogate pair, sorts before U+E000 to U+FFFF).
std::u16string titleSortKey(std::string_view title);

}  // namespace jotwell
