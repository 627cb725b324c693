#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "models/note.h"
#include "providers/sort_order.h"

namespace jotwell {

// A title key as its code units' big-endian bytes (which order as the code units do, and
// compare with memcmp), with its first 32 bytes packed into four numbers: most comparisons then
// read no key from the heap, whose scattered strings made the title order slow on a large list.
// Padding with zeros keeps the order: heads that differ order as the keys do; equal ones leave
// it to the whole keys.
struct TitleKey {
  std::array<std::uint64_t, 4> head;
  const std::string* bytes;

  static TitleKey of(const std::string& bytes);
  bool operator<(const TitleKey& other) const {
    return head != other.head ? head < other.head : bytes->compare(*other.bytes) < 0;
  }
};

// The title keys of the notes sorted last, kept with those notes: a list sorted again after a
// change lowers only the titles of notes it did not hold before.
class TitleKeyCache {
 public:
  // The key of each of `notes` in their order, of titleSortKey's code units; the cache then
  // holds these notes alone. The keys stay valid until the next call.
  std::vector<TitleKey> keysOf(const std::vector<Note>& notes);

 private:
  struct Held {
    Note note;
    std::string bytes;
    TitleKey key;
    std::uint64_t lastUse;
  };
  // Keyed by the notes' shared fields, which the held notes keep from being reused.
  std::unordered_map<const Note::Fields*, Held> byFields_;
  std::uint64_t uses_ = 0;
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
