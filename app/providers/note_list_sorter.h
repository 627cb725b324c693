#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "models/note.h"
#include "providers/sort_order.h"

namespace jotwell {

// Sorts the successive versions of the notes list in one order: pinned notes first, then by the
// order; notes that tie keep their order in the list. Each version starts from the sorted order
// of the version before: the notes both hold keep their places (found by their shared fields,
// walking both lists in step) and only the others are sorted and merged in, so that a list in
// which one note of thousands changed is not sorted whole again. The result is the same as a
// full sort's.
class NoteListSorter {
 public:
  explicit NoteListSorter(SortOrder order) : order_(order) {}

  // A new list of `notes` sorted; the sorter then starts from it next time.
  NoteList sorted(const NoteList& notes);

 private:
  using Fields = const Note::Fields*;

  // A note's place in the order: pinned first, then `head`, then `bytes`, then its place in the
  // list. The title order's key is its title key's UTF-16 code units as big-endian bytes (which
  // order as the code units do), its first 32 bytes packed into `head` so that most comparisons
  // read no key from the heap; a time order's is the time in head[0], the latest smallest.
  struct Entry {
    bool pinned;
    std::array<std::uint64_t, 4> head;
    std::unique_ptr<const std::string> bytes;  // the title order's whole key
    std::size_t index;

    bool operator<(const Entry& other) const;
  };

  Entry entryOf(const Note& note, std::size_t index) const;
  // Gives each entry the place of its note in `notes`, or marks it gone, and makes an entry in
  // added_ for each note of `notes` the last version did not hold.
  void matchWith(const std::vector<Note>& notes);
  // The kept entries and the sorted added ones merged into entries_.
  void merge(std::size_t count);
  NoteList inSortedOrder(const std::vector<Note>& notes);

  SortOrder order_;
  // The list sorted last, held so that no new note's fields can take the address of one of its
  // notes' fields.
  NoteList sorted_;
  std::vector<Fields> fields_;       // the fields of the notes given last, in their order
  std::vector<Entry> entries_;       // the notes given last in their sorted order
  std::vector<std::size_t> slotOf_;  // the place in entries_ of each of the notes given last
  // Buffers refilled at every version, kept for their capacity.
  std::vector<Fields> givenFields_;
  std::vector<Entry> added_;
  std::vector<Entry> merged_;
  std::vector<Note> copies_;
};

}  // namespace jotwell
