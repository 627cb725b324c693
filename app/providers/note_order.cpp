/*
 * Builds the key that orders titles and sorts the board's notes by keys taken once per note.
 */
#include "providers/note_order.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "text/lower_case.h"
#include "text/utf8.h"

namespace jotwell {

std::u16string titleSortKey(std::string_view title) {
  std::u16string key;
  key.reserve(title.size());
  for (std::size_t pos = 0; pos < title.size();) {
    const utf8::Decoded decoded = utf8::decode(title, pos);
    pos += decoded.length;
    // An invalid UTF-8 sequence becomes U+FFFD, advancing by the decoder's length.
    const char32_t c = decoded.valid ? toLowerCase(decoded.codePoint) : U'\uFFFD';
    if (c < 0x10000) {
      key.push_back(static_cast<char16_t>(c));
    } else {
      // Surrogate pair: U+1F600 gives 0xF600, so high 0xD800 + 0x3D = 0xD83D and low 0xDC00 +
      // 0x200 = 0xDE00.
      key.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      key.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    }
  }
  return key;
}

void sortPipelineNotes(std::vector<Note>& notes) {
  // Sorted by keys taken once per note, so that the comparisons read no note's fields.
  struct Entry {
    bool pinned;
    std::int64_t added;
    std::size_t index;
  };
  std::vector<Entry> entries;
  entries.reserve(notes.size());
  for (std::size_t i = 0; i < notes.size(); ++i) {
    // Dereferences pipelineAddedAt unchecked, hence the rule that every note is on the board.
    entries.push_back(
        Entry{notes[i].pinned(), notes[i].pipelineAddedAt()->microsecondsSinceEpoch(), i});
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.pinned != b.pinned) {
      return a.pinned;
    }
    // Later board time first; stable_sort leaves ties in list order.
    return a.added > b.added;
  });
  std::vector<Note> sorted;
  sorted.reserve(notes.size());
  for (const Entry& entry : entries) {
    // Moves each note out once; notes is then replaced whole.
    sorted.push_back(std::move(notes[entry.index]));
  }
  notes = std::move(sorted);
}

}  // namespace jotwell
